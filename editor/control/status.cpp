// Texts on the StatusRow: showing and clearing, the size readout and the
// limit message.
#include "control/status.h"

#include <cstdio>
#include <cstring>

#include "control/key_reading.h"
#include "dictionary/prediction.h"
#include "display/frame_buffer.h"
#include "display/text_rows.h"
#include "platform/platform.h"
#include "text/text_buffer.h"

// Puts one message at a time on the StatusRow, which messages share with the next-word row.
// Showing or clearing one zeroes PredictionRow.shown, so digits stop taking words that are no
// longer visible, and tells the host what the row now holds. The size readout and the limit
// message go through the same pair.
void show_status(const char* s) {
    PredictionRow.shown = 0;
    host_status_row_shows(status_shows_message, 0, 0);
    draw_text_row(reinterpret_cast<const uint8_t*>(s), static_cast<int16_t>(strlen(s)), status_row,
                  whole_row_mode);
}

void clear_status() {
    PredictionRow.shown = 0;
    host_status_row_shows(status_shows_nothing, 0, 0);
    clear_text_row(status_row);
    lcd_refresh();
}

static const char size_open[] = "\x81\x79\x83\x65\x83\x4c\x83\x58\x83\x67\x83\x54\x83\x43\x83\x59\x81\x81";  // 【テキストサイズ＝
static const char size_colon[] = "\x81\x46";        // ：
static const char size_close[] = "\x81\x93\x81\x7a";  // ％】

// The percentage counts the closing CR LF: 158 document bytes already make
// 1 and 15998 make 100.
void size_text(char* out, uint16_t text_length) {
    // A length of 0 or 1 gives 0 instead of wrapping round.
    uint32_t bytes = text_length >= 2 ? text_length - 2u : 0u;
    // Multiplied first, in 32 bits: 100 times 16000 is 1600000, past 16 bits, and dividing first
    // would give 0 below the limit.
    uint32_t percent = (100u * static_cast<uint32_t>(text_length)) / text_limit;
    snprintf(out, size_text_bytes, "%s%lu%s%lu%s", size_open, static_cast<unsigned long>(bytes), size_colon,
             static_cast<unsigned long>(percent), size_close);
}

void show_size() {
    char s[size_text_bytes];
    size_text(s, TextBuffer.text_length);
    show_status(s);
}

static const char limit_text[] =
    "\x81\x9a\x8d\xec\x90\xac\x8c\xc0\x8a\x45\x82\xc5\x82\xb7\x81\x9a(Press a key)";  // ★作成限界です★(Press a key)

// The key that dismisses the message is dropped and never reaches the text.
void limit_message() {
    show_status(limit_text);
    read_char();
    flush_keyboard();
    clear_status();
}
