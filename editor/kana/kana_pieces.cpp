// The composed kana, piece by piece, and their display on the status row.
#include <cstring>

#include "dictionary/prediction.h"
#include "display/char_codes.h"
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

namespace {

// The text, the "＿" mark that says the line waits for more, and after it
// the words prediction offers (row_n bytes of row), if any.
void draw_composition(const char* s, const uint8_t* row, size_t row_n) {
    clear_text_row(status_row);
    PredictionRow.shown = row_n > 0 ? PredictionRow.shown : 0;
    host_status_row_shows(*s != '\0' ? status_shows_composition : status_shows_nothing, 0,
                          row_n > 0 ? PredictionRow.shown : 0);
    if (*s != '\0') {
        uint8_t shown[kana_text_size + 3 + prediction_row_text_size];
        size_t n = std::strlen(s);
        if (n > kana_text_limit) n = kana_text_limit;
        std::memcpy(shown, s, n);
        shown[n++] = 0x81;   // ＿
        shown[n++] = 0x51;
        if (row_n > 0) std::memcpy(shown + n, row, row_n);
        n += row_n;
        shown[n] = 0;
        put_text_row(shown, static_cast<int16_t>(n), status_row);
    }
    lcd_refresh();
}

}  // namespace

void show_composition(const char* s) { draw_composition(s, nullptr, 0); }

void show_composition_row(const char* s, const char* kana) {
    // Words are filed under hiragana: katakana typed are looked up as such.
    char prefix[kana_text_size];
    size_t n = 0;
    for (; kana[n] != '\0' && n < kana_text_size - 1; ++n) prefix[n] = kana[n];
    prefix[n] = '\0';
    for (size_t i = 0; i + 1 < n; ++i) {
        uint8_t lead = static_cast<uint8_t>(prefix[i]);
        if (!is_sjis_lead(lead)) continue;
        uint16_t j = sjis_to_jis(static_cast<uint16_t>(lead << 8 | static_cast<uint8_t>(prefix[i + 1])));
        if (j >= 0x2500 && j <= 0x2576) {
            uint16_t h = jis_to_sjis(static_cast<uint16_t>(j - 0x100));
            prefix[i] = static_cast<char>(h >> 8);
            prefix[i + 1] = static_cast<char>(h & 0xFF);
        }
        ++i;
    }
    predict_words(prefix);
    uint8_t row[prediction_row_text_size];
    int left = 26 - 1 - text_cells(reinterpret_cast<const uint8_t*>(s), std::strlen(s));
    int16_t row_n = left > 1 ? prediction_row_text(row, left) : 0;
    if (PredictionRow.shown == 0) row_n = 0;
    draw_composition(s, row, static_cast<size_t>(row_n));
}
