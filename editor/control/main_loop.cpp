// The main key loop: each key is looked up by its ASCII byte and scan code;
// keys no row claims go to dispatch_char.
#include "control/main_loop.h"

#include "control/key_reading.h"
#include "control/prediction_switch.h"
#include "control/save_prompts.h"
#include "control/status.h"
#include "display/char_codes.h"
#include "kana/kana_input.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/text_buffer.h"

static const char kana_on_text[] = "\x81\x79\x82\xa9\x82\xc8\x81\x7a";         // 【かな】
static const char kana_off_text[] = "\x81\x79\x92\xbc\x90\xda\x81\x7a";        // 【直接】
static const char learning_on_text[] =
    "\x81\x79\x8e\xab\x8f\x91\x8a\x77\x8f\x4bON\x81\x7a";   // 【辞書学習ON】
static const char learning_off_text[] =
    "\x81\x79\x8e\xab\x8f\x91\x8a\x77\x8f\x4bOFF\x81\x7a";  // 【辞書学習OFF】

static void help() {
    show_help();
    redraw_window(redraw_all);
}

static void toggle_kana() {
    EditorFlags.kana_mode = EditorFlags.kana_mode == 0 ? 1 : 0;
    show_status(EditorFlags.kana_mode == 1 ? kana_on_text : kana_off_text);
}

static void toggle_learning() {
    EditorFlags.learning = EditorFlags.learning == 0 ? 1 : 0;
    show_status(EditorFlags.learning == 1 ? learning_on_text : learning_off_text);
}

static void copy_line() { clip_line(1); }
static void cut_line() { clip_line(0); }

struct KeyBinding {
    uint8_t ascii;
    uint8_t scan;
    void (*run)();
};

// Tested in this order; F3 is handled by the loop itself.
static const KeyBinding key_table[] = {
    {0x00, 0x3B, help},            // F1
    {0x00, 0x3C, save_prompt},     // F2
    {0x00, 0x44, toggle_kana},     // F10
    {0x00, 0x3E, toggle_learning}, // F4
    {0x00, 0x3F, toggle_prediction}, // F5
    {0x00, 0x4B, cursor_left},     // Left
    {0x00, 0x4D, cursor_right},    // Right
    {0x00, 0x48, cursor_up},       // Up
    {0x00, 0x50, cursor_down},     // Down
    {0x00, 0x49, page_up},         // PgUp
    {0x00, 0x51, page_down},       // PgDn
    {0x00, 0x47, line_home},       // Home
    {0x00, 0x4F, line_end},        // End
    {0x05, 0x12, text_end},        // Ctrl+E
    {0x14, 0x14, text_start},      // Ctrl+T
    {0x03, 0x2E, copy_line},       // Ctrl+C
    {0x04, 0x20, cut_line},        // Ctrl+D
    {0x16, 0x2F, paste_line},      // Ctrl+V
    {0x09, 0x17, show_size},       // Ctrl+I
};

constexpr uint8_t f3_scan = 0x3D;

void main_loop() {
    for (;;) {
        prediction_before_key();
        Key key = read_key();
        if (prediction_take_key(key)) continue;
        if (key.ascii == 0x00 && key.scan == f3_scan) {
            if (quit_prompt() == 1) return;
            continue;
        }
        bool bound = false;
        for (const KeyBinding& b : key_table) {
            if (b.ascii == key.ascii && b.scan == key.scan) {
                b.run();
                bound = true;
                break;
            }
        }
        if (!bound) dispatch_char(static_cast<uint8_t>(key.ascii));
    }
}

constexpr uint8_t tab = 0x09;
constexpr uint8_t cr = 0x0D;
constexpr uint8_t backspace = 0x08;

void dispatch_char(uint8_t c) {
    if (c == tab) {
        insert_text("\t");
    } else if (c == cr) {
        insert_text("\r\n");
    } else if (c == backspace) {
        if (ViewState.cursor_col != 0 || ViewState.cursor_line != 0) {
            step_left();
            delete_chars(1);
        }
    } else if (c < 0x20) {
        // other control bytes and keys without an ASCII meaning
    } else if (EditorFlags.kana_mode != 0 && c >= 0x21 && c <= 0x7E) {
        kana_input(c);
    } else if (is_sjis_lead(c)) {
        // A lone lead byte never enters the text; one with its trail byte
        // typed ahead with it is a character.
        char pair[3];
        if (read_trail_byte(c, pair)) insert_text(pair);
    } else {
        char s[2] = {static_cast<char>(c), 0};
        insert_text(s);
    }
}
