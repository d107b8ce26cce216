// A model key done the way the main loop does it, through the text
// operations in this process.
#pragma once

#include <string>

#include "text/text_fixture.h"

// What the main loop does for a model key with kana mode off.
inline void press(const std::string& key) {
    if (key == "Left") cursor_left();
    else if (key == "Right") cursor_right();
    else if (key == "Up") cursor_up();
    else if (key == "Down") cursor_down();
    else if (key == "Home") line_home();
    else if (key == "End") line_end();
    else if (key == "PgUp") page_up();
    else if (key == "PgDn") page_down();
    else if (key == "Ctrl+T") text_start();
    else if (key == "Ctrl+E") text_end();
    else if (key == "Enter") insert_text("\r\n");
    else if (key == "Tab") insert_text("\t");
    else if (key == "Space") insert_text(" ");
    else if (key == "BS") {
        if (ViewState.cursor_col != 0 || ViewState.cursor_line != 0) {
            step_left();
            delete_chars(1);
        }
    } else if (key == "Ctrl+C") clip_line(1);
    else if (key == "Ctrl+D") clip_line(0);
    else if (key == "Ctrl+V") paste_line();
    else if (key.size() == 9) {
        char s[2] = {static_cast<char>(std::stoi(key.substr(7), nullptr, 16)), 0};
        insert_text(s);
    } else insert_text(key.c_str());
}
