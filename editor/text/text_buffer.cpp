// Placeholder until this file is written.
#include "text/text_buffer.h"

TextBufferRecord TextBuffer;
LineTableRecord LineTable;
ViewStateRecord ViewState = {0, 0, 0, 0, 0, 0, 0, 1};
EditorFlagsRecord EditorFlags = {0, 1, 0};
LineClipboardRecord LineClipboard;
LaidLine layout_line(uint16_t s) { return {s, 0}; }
void layout_through(int16_t) {}
void set_text_length(uint16_t) {}
void clear_text() {}
uint16_t count_chars(const char*) { return 0; }
int16_t locate_cursor() { return 0; }
void place_cursor() {}
void set_cursor(int16_t, int16_t) {}
uint16_t cursor_offset() { return 0; }
void reset_text_state() {}
