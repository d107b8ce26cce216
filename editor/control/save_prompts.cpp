// The save prompts of F2 and F3: one character at a time, keys typed ahead
// dropped after each.
#include "control/save_prompts.h"

#include "control/document.h"
#include "control/key_reading.h"
#include "control/status.h"
#include "text/text_buffer.h"

static const char save_question[] =
    "\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xf0\x95\xdb\x91\xb6\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48"
    "(y/n/Esc)";  // テキストを保存しますか？(y/n/Esc)
static const char quit_question[] =
    "\x8f\x43\x90\xb3\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xf0\x95\xdb\x91\xb6\x82\xb5\x82\xdc\x82\xb7\x82\xa9"
    "\x81\x48(y/n/Esc)";  // 修正テキストを保存しますか？(y/n/Esc)

constexpr uint8_t esc = 0x1B;

static uint8_t answer() {
    uint8_t c = read_char();
    flush_keyboard();
    return c;
}

void save_prompt() {
    show_status(save_question);
    for (;;) {
        uint8_t c = answer();
        if (c == 'Y' || c == 'y') {
            // A failed save leaves its message on the StatusRow.
            if (save_document() == 0) clear_status();
            return;
        }
        if (c == 'N' || c == 'n' || c == esc) {
            clear_status();
            return;
        }
    }
}

int quit_prompt() {
    if (EditorFlags.modified != 1) return 1;
    show_status(quit_question);
    for (;;) {
        uint8_t c = answer();
        if (c == 'Y' || c == 'y') return save_document() == 0 ? 1 : 0;
        if (c == 'N' || c == 'n') return 1;
        if (c == esc) {
            clear_status();
            return 0;
        }
    }
}
