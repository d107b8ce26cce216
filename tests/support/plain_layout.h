// A display line laid out one byte at a time, in pixels, exactly as the
// layout is described: the measure the editor's own layout is held to.
#pragma once

#include <cstdint>
#include <string>

struct PlainLine {
    uint16_t next;   // where the next display line starts
    int count;       // characters on this one
};

// The display line that starts at offset start of text, whose length (the
// closing CR LF included) is length.
PlainLine plain_layout_line(const uint8_t* text, uint16_t length, uint16_t start);

// Where the editor's line table (its lines first to last, as far as it
// has laid them out) and the editor's layout_line differ from the plain
// layout of the editor's text: empty when they agree, else what differs
// first.
std::string plain_layout_mismatch(int first = 0, int last = 1025);
