// The host side's one seam.  platform.h is what the editor core asks of the
// palmtop; this is what the palmtop's emulation (machine/, files/, ...)
// asks of the host it runs on, and what it gives the host's front ends.
//
// A front end is where keys come from and where the LCD is shown: on Linux
// the window, the terminal or a key script, in the browser the page.  Each
// fills one FrontEnd table; exactly one runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct FrontEnd {
    const char* name;
    // Called once, before the editor starts; false when this front end
    // cannot run here (no display, no terminal, no script file).
    bool (*start)();
    // Pushes typed keys into the keyboard queue with keyboard_push.  With
    // wait set it returns only once at least one key was pushed; it returns
    // false when no key will ever come (the script is used up, the terminal
    // closed).
    bool (*poll_keys)(bool wait);
    // The LCD controller's memory or the video mode changed.
    void (*lcd_changed)();
    // The video mode was set (3 text, 5 graphics).
    void (*mode_changed)(uint8_t mode);
    // The program is ending, normally or not: give the terminal back, close
    // the window.
    void (*stop)();
};

// ---- what each host gives the shared parts ----------------------------------
// The front end of this run; null before one started (and in unit tests).
const FrontEnd* running_frontend();
// The front end's poll_keys said no key will ever come: the run ends.
[[noreturn]] void host_keys_ended(const FrontEnd& fe);
// The host folder that holds one folder per drive letter.
std::string machine_root();
// Appends one line to the host's event trace, when there is one.
void trace_event(const char* format, ...);

// ---- the keyboard, to the front ends (machine/keyboard.cpp) -----------------
// A key as the BIOS gives it: scan code << 8 | ASCII byte.  Keys beyond
// the type-ahead room are dropped, as the BIOS does.
void keyboard_push(uint16_t key);
// Whether count more keys fit the type-ahead room.
bool keyboard_room(size_t count);
// Makes the type-ahead room smaller (at most key_queue_room keys), before
// any key is queued (what is queued is dropped): a page keeps only what a
// soft keyboard commits at once.
void keyboard_set_room(size_t keys);
// Queues text the user pasted (UTF-8), to be typed literally: see
// keyboard.cpp.  Characters without a Shift-JIS form, and those beyond the
// type-ahead room, are left out and counted on the host's line.
void keyboard_paste(const char* utf8, size_t n);
// Whether a paste is being typed: keys of it wait, or the editor is still
// at work on its last one.  Meanwhile the LCD is shown only once the editor
// waits again, so that a paste is drawn once.
bool keyboard_holds_paste();
// Whether the editor waits for a character (a question's answer, a key
// after a message) rather than for a key of the editing loop.
bool keyboard_waits_for_answer();
// Keys the editor has read so far.
uint32_t keyboard_keys_read();

// ---- the video mode (machine/video.cpp) -------------------------------------
// The video mode last set: text (the DOS console) or the editor's graphics.
constexpr uint8_t video_text_mode = 3;
constexpr uint8_t video_graphics_mode = 5;
uint8_t current_video_mode();

// ---- the editor's state the host reads ----------------------------------------
// The flags of the editor that the host's line shows, and that a paste
// switches (the kana input is off while its keys are read); main hands
// them over before the editor starts.  A host that hands over none (the
// page, unit tests) gets a fresh editor's start state, and a paste changes
// nothing.
struct EditorStateSeen {
    uint16_t* kana_mode;
    const uint16_t* modified;
    const uint16_t* learning;
    const uint16_t* composition_open;  // a composition or its conversion reads keys
    uint8_t* const* text;              // the document, closing CR LF included
    const uint16_t* text_length;
    const int16_t* cursor_x;           // the cursor bar: x within the text, y of its row
    const int16_t* cursor_y;
};
void see_editor_state(const EditorStateSeen& state);
// The flags handed over; each one null until then.
const EditorStateSeen& editor_state_seen();
