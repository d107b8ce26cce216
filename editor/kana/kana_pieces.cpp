// The composed kana, piece by piece, and their display on the status row.
#include <cstring>

#include "display/frame_buffer.h"
#include "display/text_rows.h"
#include "kana/kana_input.h"
#include "platform/platform.h"

KanaInputLineRecord KanaInputLine;

namespace {
constexpr int kana_text_limit = kana_text_size - 1;   // 40 bytes
}

void append_kana(const char* s, char key) {
    KanaInputLineRecord& line = KanaInputLine;
    size_t n = std::strlen(s);
    // The entry after the last piece is left free for the conversion, and
    // the text never passes its 40 bytes; the input line keeps well within
    // both, so this only guards the buffers.
    if (line.kana_count >= kana_pieces - 1 || line.kana_bytes + n > kana_text_limit) return;
    line.kana_key[line.kana_count] = key;
    line.kana_start[line.kana_count] = line.kana_bytes;
    line.kana_count++;
    std::memcpy(line.kana_text + line.kana_bytes, s, n + 1);
    line.kana_bytes = static_cast<uint16_t>(line.kana_bytes + n);
    show_composition(line.kana_text);
}

void show_composition(const char* s) {
    clear_text_row(status_row);
    host_status_row_shows(*s != '\0' ? status_shows_composition : status_shows_nothing, 0, 0);
    if (*s != '\0') {
        // The text and the "＿" mark that says the line waits for more.
        uint8_t shown[kana_text_size + 3];
        size_t n = std::strlen(s);
        if (n > kana_text_limit) n = kana_text_limit;
        std::memcpy(shown, s, n);
        shown[n++] = 0x81;   // ＿
        shown[n++] = 0x51;
        shown[n] = 0;
        put_text_row(shown, static_cast<int16_t>(n), status_row);
    }
    lcd_refresh();
}
