/*
 * Sets up an editor in static buffers so that a benchmark can run a key, read what it cost and go
 * back to the same start. A document is opened first, since the snapshot copies whatever the
 * editor's global records hold at that moment, and each restore writes that one saved copy back.
 * Costs come from two counters: a wrapper around the row drawing and the recorded port writes. The
 * document builders at the end give texts of fixed size and content.
 */
#include "bench_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "display/font.h"
#include "display/frame_buffer.h"
#include "display/text_rows.h"
#include "dictionary/dict_files.h"
#include "platform/linux/test_hooks.h"
#include "text/cursor.h"
#include "text/text_buffer.h"

static uint8_t text_block[text_capacity];
static uint8_t font_block[ram_font_bytes];

static uint8_t saved_text[text_capacity];
static uint16_t saved_length;
static LineTableRecord saved_lines;
static ViewStateRecord saved_view;
static EditorFlagsRecord saved_flags;
static uint8_t saved_frame[frame_bytes];

static int rows_drawn = 0;

// The asm labels fix the exact symbols the linker's wrap option looks for; without them C++ would
// mangle these names a second time and they would not match.
extern "C++" void __real__Z13draw_text_rowPKhsss(const uint8_t*, int16_t, int16_t, int16_t)
    __asm__("__real__Z13draw_text_rowPKhsss");
extern "C++" void __wrap__Z13draw_text_rowPKhsss(const uint8_t* text, int16_t count, int16_t row,
                                                 int16_t mode) __asm__("__wrap__Z13draw_text_rowPKhsss");

void __wrap__Z13draw_text_rowPKhsss(const uint8_t* text, int16_t count, int16_t row, int16_t mode) {
    ++rows_drawn;
    __real__Z13draw_text_rowPKhsss(text, count, row, mode);
}

void bench_open_document(const std::string& doc) {
    test_reset_platform();
    // 37 is odd, so the bytes run through all 256 values before repeating: 0, 37, 74, and at i =
    // 7, 259 wraps to 3.
    for (int i = 0; i < ram_font_bytes; ++i) font_block[i] = static_cast<uint8_t>(i * 37);
    RamFont = font_block;
    TextBuffer.text = text_block;
    reset_text_state();
    std::memcpy(text_block, doc.data(), doc.size());
    set_text_length(static_cast<uint16_t>(doc.size()));
    set_cursor(0, 0);
    redraw_window(redraw_all);
}

void bench_open_dictionary(const std::string& idx, const std::string& dic) {
    // mkdtemp overwrites the six X's in place, and the static array keeps the result, so later
    // calls rewrite the two files in the same folder.
    static char root[] = "/tmp/mibr-bench-XXXXXX";
    static bool made = false;
    if (!made) {
        if (!mkdtemp(root)) std::abort();
        made = true;
        std::string c = std::string(root) + "/c";
        std::string d = c + "/dic";
        if (system(("mkdir -p '" + d + "'").c_str()) != 0) std::abort();
    }
    std::string base = std::string(root) + "/c/dic/";
    FILE* f = std::fopen((base + "jisyo.idx").c_str(), "wb");
    std::fwrite(idx.data(), 1, idx.size(), f);
    std::fclose(f);
    f = std::fopen((base + "jisyo.dic").c_str(), "wb");
    std::fwrite(dic.data(), 1, dic.size(), f);
    std::fclose(f);
    test_set_machine_root(root);
    if (DictFile) {
        std::fclose(DictFile);
        DictFile = nullptr;
    }
    open_dictionary();
}

void bench_snapshot() {
    // Only the bytes in use are copied, so whatever lies past the length is neither saved nor put
    // back.
    std::memcpy(saved_text, TextBuffer.text, TextBuffer.text_length);
    saved_length = TextBuffer.text_length;
    saved_lines = LineTable;
    saved_view = ViewState;
    saved_flags = EditorFlags;
    std::memcpy(saved_frame, FrameBuffer, frame_bytes);
}

void bench_restore() {
    std::memcpy(TextBuffer.text, saved_text, saved_length);
    TextBuffer.text_length = saved_length;
    LineTable = saved_lines;
    ViewState = saved_view;
    EditorFlags = saved_flags;
    std::memcpy(FrameBuffer, saved_frame, frame_bytes);
}

void bench_count_start() {
    rows_drawn = 0;
    test_record_ports(false);
    test_record_ports(true);
}

int bench_refreshes() {
    int data_writes = 0;
    for (const PortWrite& w : test_port_writes())
        if (w.port == lcd_instruction_port && w.value == lcd_write_data) ++data_writes;
    test_record_ports(false);
    // One data command is counted per frame byte, so 3840 of them over 1920 bytes make 2
    // refreshes; an incomplete one is dropped by the integer division.
    return data_writes / frame_bytes;
}

int bench_rows_drawn() { return rows_drawn; }

std::string full_document() {
    std::string doc;
    // With its line end this is 27 bytes: at the 16000-byte limit, 592 lines fill 15984 of 15998
    // bytes and 14 z's the rest.
    const std::string line = "abcdefghijklmnopqrstuvwxy\r\n";
    // Two bytes short of the limit, so that every insertion measured (Enter
    // included) is made rather than refused.
    const size_t size = text_limit - 2;
    while (doc.size() + line.size() <= size) doc += line;
    while (doc.size() < size) doc += 'z';
    return doc;
}

std::string many_lines_document() {
    std::string doc;
    for (int i = 0; i < 1025; ++i) doc += "a\r\n";
    return doc;
}

std::string numbered_document() {
    std::string doc;
    // Each line takes 23 bytes and a terminating null, and all 600 come to 13800 bytes, within the
    // document limit.
    char line[32];
    for (int i = 0; i < 600; ++i) {
        std::snprintf(line, sizeof line, "line %04d of the text\r\n", i);
        doc += line;
    }
    return doc;
}
