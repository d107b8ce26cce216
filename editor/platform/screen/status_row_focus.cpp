// The StatusRow as the place of the user's attention, read from what the
// editor last wrote there.
#include "platform/screen/status_row_focus.h"

#include "platform/platform.h"

// Holds the editor's latest report about the row; the functions below read it to decide whether to
// override the cursor that lcd_text_read found, so follow_status_row belongs after that call.
StatusRowUseRecord StatusRowUse;

void host_status_row_shows(uint8_t shows, int16_t candidate_place, int16_t candidate_count) {
    StatusRowUse.shows = shows;
    StatusRowUse.candidate_place = candidate_place;
    StatusRowUse.candidate_count = candidate_count;
}

bool status_row_has_focus(bool waits_for_answer) {
    const uint8_t shows = StatusRowUse.shows;
    if (shows == status_shows_composition || shows == status_shows_candidate) return true;
    return waits_for_answer && shows == status_shows_message;
}

void follow_status_row(LcdText& text, bool waits_for_answer) {
    if (!status_row_has_focus(waits_for_answer)) return;
    const int r = lcd_text_rows - 1;
    int end = lcd_text_cols;
    while (end > 0 && text.cells[r][end - 1] == lcd_text_blank) --end;
    const bool composing = StatusRowUse.shows != status_shows_message;
    text.cursor_row = r;
    text.cursor_col = composing && end > 0 ? end - 1 : end;
    // Words prediction offers stand after the composition's mark: the
    // cursor stays on the mark.
    if (StatusRowUse.shows == status_shows_composition && StatusRowUse.candidate_count > 0) {
        for (int c = 0; c < end; ++c) {
            if (text.cells[r][c] == 0xFF3F) {
                text.cursor_col = c;
                break;
            }
        }
    }
}
