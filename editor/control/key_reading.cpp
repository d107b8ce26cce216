// The editor's three keyboard operations, over the BIOS and DOS services.
#include "control/key_reading.h"

#include "platform/platform.h"

// Splits a BIOS key word into scan code and character, and joins a lead byte to its trail byte by
// peeking before taking.
Key read_key() {
    uint16_t k = bios_read_key();
    Key key;
    key.scan = static_cast<uint16_t>(k >> 8);
    key.ascii = static_cast<uint16_t>(k & 0xFF);
    return key;
}

uint8_t read_char() { return dos_read_char(); }

void flush_keyboard() { dos_flush_keyboard(); }

bool read_trail_byte(uint8_t lead, char out[3]) {
    uint16_t next = bios_peek_key();
    uint8_t trail = static_cast<uint8_t>(next & 0xFF);
    bool is_trail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
    // Shift+A gives 1E41h: 41h lies in the trail range, but the nonzero scan code marks a separate
    // key, left for the next read_key.
    if ((next >> 8) != 0 || !is_trail) return false;
    // Takes the peeked byte, which would otherwise come back as a key of its own.
    bios_read_key();
    out[0] = static_cast<char>(lead);
    out[1] = static_cast<char>(trail);
    out[2] = '\0';
    return true;
}
