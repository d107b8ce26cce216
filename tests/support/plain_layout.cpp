// The plain layout, and the editor's layout held to it.
#include "support/plain_layout.h"

#include <string>

#include "display/char_codes.h"
#include "text/text_buffer.h"

PlainLine plain_layout_line(const uint8_t* text, uint16_t length, uint16_t start) {
    const int right = left_margin + text_width;   // 237
    int x = left_margin;
    uint16_t p = start;
    int count = 0;
    while (x < right && p < length) {
        const uint8_t b = text[p];
        // A lead byte just before the closing CR has no partner.
        const bool pair = is_sjis_lead(b) && !(length >= 3 && p == length - 3);
        if (pair) {
            x += full_advance;
            if (x > right) break;
            p = static_cast<uint16_t>(p + 2);
            ++count;
        } else if (b == 0x0D) {
            ++count;
            ++p;
            if (p < length && text[p] == 0x0A) ++p;
            break;
        } else if (b == 0x09) {
            x = left_margin + ((x - left_margin) / tab_width + 1) * tab_width;
            if (x >= right - full_advance) break;
            ++p;
            ++count;
        } else {
            x += half_advance;
            if (x > right) break;
            ++p;
            ++count;
        }
    }
    return {p, count};
}

std::string plain_layout_mismatch(int first, int last) {
    const uint8_t* text = TextBuffer.text;
    const uint16_t length = TextBuffer.text_length;
    if (first < 0) first = 0;
    if (last > LineTable.laid_through) last = LineTable.laid_through;
    for (int i = first; i <= last; ++i) {
        const uint16_t start = LineTable.line_start[i];
        const PlainLine want = plain_layout_line(text, length, start);
        const LaidLine got = layout_line(start);
        const std::string at = "line " + std::to_string(i) + " at " + std::to_string(start) + ": ";
        if (got.next != want.next || got.count != want.count)
            return at + "layout_line gives " + std::to_string(got.next) + "/" + std::to_string(got.count) +
                   ", the plain layout " + std::to_string(want.next) + "/" + std::to_string(want.count);
        // The last line of the text counts one more, for the closing CR.
        const int chars = want.next >= length ? want.count + 1 : want.count;
        if (LineTable.line_chars[i] != chars)
            return at + "line_chars " + std::to_string(LineTable.line_chars[i]) + ", laid out " + std::to_string(chars);
        // The entry after the last laid-out line is written only where the
        // layout stopped at the end of the text or at the line cap.
        const bool next_known = i < LineTable.laid_through || want.next >= length || i == max_line;
        if (next_known && LineTable.line_start[i + 1] != want.next)
            return at + "the next line starts at " + std::to_string(LineTable.line_start[i + 1]) + ", laid out at " +
                   std::to_string(want.next);
    }
    return std::string();
}
