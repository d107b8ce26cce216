// The editor's three keyboard operations, over the BIOS and DOS services.
#include "control/keyboard.h"

#include "platform/platform.h"

Key read_key() {
    uint16_t k = bios_read_key();
    Key key;
    key.scan = static_cast<uint16_t>(k >> 8);
    key.ascii = static_cast<uint16_t>(k & 0xFF);
    return key;
}

uint8_t read_char() { return dos_read_char(); }

void flush_keyboard() { dos_flush_keyboard(); }
