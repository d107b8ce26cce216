// The floor of one key, for bench/key_instructions.py: the work no key that
// changes the window can do without, repeated 100 times so that valgrind's
// instruction count of a run, less that of a run doing none of it, gives
// the cost of one.
//   key_floor PART DOCUMENT
//     layout         lays out the six display lines of the window
//     glyphs         lays them out and draws their characters into the frame buffer
//     refresh        one LCD refresh of an unchanged image: the controller's
//                    whole protocol
//     bar            the cursor bar drawn or erased (nine pixels)
//     whole          every byte of the image changed
//     refresh-bar    bar, then a refresh (less bar: a refresh after a cursor bar)
//     refresh-whole  whole, then a refresh (less whole: a refresh of a new image)
#include <cstdio>
#include <cstring>

#include "display/font.h"
#include "display/frame_buffer.h"
#include "display/text_rows.h"
#include "platform/linux/test_hooks.h"
#include "text/text_buffer.h"

namespace {

constexpr int repeats = 100;
uint8_t text_block[text_capacity];
uint8_t font_block[ram_font_bytes];

// Lays out the window's rows from offset 0; with draw set, draws them too.
__attribute__((noinline)) void window_rows(bool draw) {
    uint16_t p = 0;
    for (int16_t row = 0; row < text_rows; ++row) {
        LaidLine laid = layout_line(p);
        if (draw) put_text_row(TextBuffer.text + p, static_cast<int16_t>(laid.next - p), row);
        p = laid.next;
    }
}

// The cursor bar of cell 5 on text row 2, drawn or erased in turn.
void toggle_bar(int i) {
    for (uint16_t y = 18; y < 27; ++y) set_pixel(47, y, static_cast<uint16_t>(i & 1));
}

// Every byte of the image changed: two images in turn.
uint8_t images[2][frame_bytes];
void change_whole(int i) { std::memcpy(FrameBuffer, images[i & 1], frame_bytes); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: key_floor PART DOCUMENT\n");
        return 2;
    }
    test_reset_platform();
    for (int i = 0; i < ram_font_bytes; ++i) font_block[i] = static_cast<uint8_t>(i * 37);
    RamFont = font_block;
    TextBuffer.text = text_block;
    reset_text_state();
    FILE* f = std::fopen(argv[2], "rb");
    if (!f) return 2;
    size_t n = std::fread(text_block, 1, text_limit, f);
    std::fclose(f);
    set_text_length(static_cast<uint16_t>(n));

    for (int i = 0; i < frame_bytes; ++i) {
        images[0][i] = static_cast<uint8_t>(i * 73 + 5);
        images[1][i] = static_cast<uint8_t>(~images[0][i]);
    }
    lcd_refresh();
    const char* part = argv[1];
    const bool bar = std::strcmp(part, "bar") == 0 || std::strcmp(part, "refresh-bar") == 0;
    const bool whole = std::strcmp(part, "whole") == 0 || std::strcmp(part, "refresh-whole") == 0;
    const bool refresh = std::strncmp(part, "refresh", 7) == 0;
    for (int i = 0; i < repeats; ++i) {
        if (std::strcmp(part, "layout") == 0) window_rows(false);
        else if (std::strcmp(part, "glyphs") == 0) window_rows(true);
        else {
            if (bar) toggle_bar(i);
            if (whole) change_whole(i);
            if (refresh) lcd_refresh();
        }
    }
    return 0;
}
