// Where a host's own cursor stands for a user who follows it (a terminal
// screen reader, a magnifier): on the StatusRow while the editor shows a
// composition or a candidate there, or waits there for an answer (a
// question, a message that waits for a key); on the cursor bar otherwise.
#pragma once

#include <cstdint>

#include "platform/screen/lcd_text.h"

// What the editor last told of the StatusRow (host_status_row_shows).
struct StatusRowUseRecord {
    uint8_t shows;
    int16_t candidate_place;
    int16_t candidate_count;
};
extern StatusRowUseRecord StatusRowUse;

// Whether the StatusRow holds what the user is typing or answering;
// waits_for_answer: the editor waits for a character (read_char), not a key.
bool status_row_has_focus(bool waits_for_answer);

// Moves text's cursor to the StatusRow when status_row_has_focus: onto the
// composition's last cell (its "＿" mark) or after a question's last
// character.
void follow_status_row(LcdText& text, bool waits_for_answer);
