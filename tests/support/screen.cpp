// LCD images: reading PBM files and reading text rows back through the test
// font.
#include "support/harness.h"

#include <iconv.h>

#include <cctype>
#include <fstream>
#include <iterator>

namespace {

// Turns a 240 by 64 one-bit image into rows of 0 and 1 and reads text back from it. The image
// comes from a plain PBM file or from packed bytes in either bit order. From then on the readers
// go through pixel: cell_code gathers an 8 by 8 glyph, row turns a line of codes into UTF-8, and
// text stacks the seven rows.
constexpr int width = 240;
constexpr int height = 64;

// Skips white space and '#' comments of a PBM header.
void skip_space(const std::string& s, size_t& i) {
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
        } else if (s[i] == '#') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else {
            break;
        }
    }
}

bool read_number(const std::string& s, size_t& i, int& n) {
    skip_space(s, i);
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    n = 0;
    // The bound on n stops the loop before int can overflow: the largest result is 99999 * 10 + 9
    // = 999999.
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < 100000)
        n = n * 10 + (s[i++] - '0');
    return true;
}

// One JIS character as UTF-8, "?" when the host cannot convert it.
std::string jis_to_utf8(int code) {
    int j1 = code >> 8, j2 = code & 0xFF;
    // Shift JIS packs two JIS rows under one lead byte: an odd row takes the lower trail bytes,
    // skipping 0x7F, and an even row the upper ones. For 0x2422, j1 is even, so s2 = 0x22 + 0x7E =
    // 0xA0 and s1 = (3 >> 1) + 0x81 = 0x82.
    int s2 = (j1 & 1) ? j2 + 0x1F + (j2 + 0x1F >= 0x7F ? 1 : 0) : j2 + 0x7E;
    int s1 = ((j1 - 0x21) >> 1) + 0x81;
    // Lead bytes jump from 0x9F to 0xE0, since the values between are single-byte characters.
    if (s1 >= 0xA0) s1 += 0x40;
    char in[2] = {static_cast<char>(s1), static_cast<char>(s2)};
    char out[8];
    char* src = in;
    char* dst = out;
    size_t src_left = 2, dst_left = sizeof out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "?";
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || src_left != 0) return "?";
    return std::string(out, dst - out);
}

Screen from_bytes(const uint8_t* bytes, bool bit0_left) {
    Screen s;
    s.valid = true;
    s.ink.assign(height, std::vector<int>(width, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int bit = bit0_left ? (x % 8) : 7 - (x % 8);
            // A row is 240 / 8 = 30 bytes. Pixel x = 10, y = 1 is in byte 31, at bit 2 when bit 0
            // is leftmost and at bit 5 otherwise.
            s.ink[y][x] = (bytes[y * 30 + x / 8] >> bit) & 1;
        }
    return s;
}

}  // namespace

Screen Screen::load(const std::string& host_path) {
    Screen s;
    std::ifstream f(host_path, std::ios::binary);
    if (!f) return s;
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (text.compare(0, 2, "P1") != 0) return s;
    size_t i = 2;
    int w = 0, h = 0;
    if (!read_number(text, i, w) || !read_number(text, i, h) || w != width || h != height)
        return s;
    std::vector<std::vector<int>> ink(height, std::vector<int>(width, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixels may stand with or without space between them, so each is read as a single
            // digit and not as a number.
            skip_space(text, i);
            if (i >= text.size() || (text[i] != '0' && text[i] != '1')) return s;
            ink[y][x] = text[i++] - '0';
        }
    // The pixels were gathered aside, so a file that breaks off midway never leaves half an image
    // in s.
    s.ink = std::move(ink);
    s.valid = true;
    return s;
}

Screen Screen::from_lcd(const uint8_t* lcd_bytes) { return from_bytes(lcd_bytes, true); }

Screen Screen::from_frame_buffer(const uint8_t* frame_bytes) { return from_bytes(frame_bytes, false); }

int Screen::pixel(int x, int y) const {
    if (!valid || x < 0 || x >= width || y < 0 || y >= height) return 0;
    return ink[y][x];
}

int Screen::cell_code(int r, int c) const {
    unsigned char rows[8];
    // Cells are 9 pixels apart in both directions, starting at x = 3; the glyph fills 8 by 8 of
    // each, so the ninth row and column are not read.
    int x = 3 + 9 * c, y = 9 * r;
    for (int k = 0; k < 8; ++k) {
        rows[k] = 0;
        for (int i = 0; i < 8; ++i)
            if (pixel(x + i, y + k)) rows[k] |= 0x80 >> i;
    }
    return test_glyph_code(rows);
}

std::string Screen::row(int r) const {
    if (!valid || r < 0 || r > 6) return std::string();
    std::string out;
    size_t kept = 0;  // length without the trailing spaces
    for (int c = 0; c < 26; ++c) {
        int code = cell_code(r, c);
        // A blank cell adds a space without moving kept, so spaces inside the row survive and
        // those at its end are cut by the resize.
        if (code == 0) {
            out += ' ';
            continue;
        }
        out += code < 0 ? std::string("?") : jis_to_utf8(code);
        kept = out.size();
    }
    out.resize(kept);
    return out;
}

std::string Screen::text() const {
    if (!valid) return "(no screen)";
    std::string out;
    for (int r = 0; r < 7; ++r) out += "|" + row(r) + "\n";
    return out;
}

bool Screen::cursor_at(int r, int c) const {
    // Column 26 is allowed, one more than row reads: the bar can stand after the last cell, at x =
    // 2 + 9 * 26 = 236.
    if (!valid || r < 0 || r > 6 || c < 0 || c > 26) return false;
    for (int y = 9 * r; y < 9 * r + 9; ++y)
        if (!pixel(2 + 9 * c, y)) return false;
    return true;
}
