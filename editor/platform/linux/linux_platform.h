// What the files of the Linux platform share among themselves; neither the
// editor core nor the front ends need it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct FrontEnd;

// The host path of a DOS path: a drive letter maps to a folder of the
// machine root, other paths are taken from the current directory, and each
// component that has no exact match takes an existing entry that differs
// only in case.
std::string dos_host_path(const char* dos_path);
// The host folder that holds one folder per drive letter.
std::string machine_root();
void set_machine_root_override(const char* host_path);  // null: back to the environment
// The installed read-only folder of the default font and dictionary, or ""
// when there is none or the root was chosen (MIBR_ROOT, the override above).
// Drive d: is that folder unless the root holds a folder d of its own.
std::string system_data_folder();
bool drive_d_is_system_data();
void set_system_data_override(const char* host_path);  // null: the installed folder

// The front end chosen at start, null when none runs (unit tests).
const FrontEnd* running_frontend();

// LCD controller state, reset to a blank memory at address 0.
void lcd_reset();
// Blanks the display memory, as a mode switch does.
void lcd_blank();
// Keeps what the LCD shows as the image of the program's end (the switch
// back to text mode is about to blank it), or forgets it.
void lcd_keep_shown_image();
void lcd_forget_shown_image();
// The image to save when the program ends: the one kept when graphics mode
// was left, else what the controller holds now.
const uint8_t* lcd_final_image();
// Writes 1920 bytes of LCD memory (bit 0 leftmost) as a plain PBM.
bool write_pbm(const uint8_t* lcd_bytes, const char* host_path);

// Forgets every key typed ahead.
// Test observers: on_key runs before every key is handed out, on_exhausted
// when a read finds the queue empty without a front end.
void keyboard_set_observers(void (*on_key)(), void (*on_exhausted)());
void keyboard_clear();
size_t keyboard_queued();
// Reads that found no key and no front end to ask (unit tests).
size_t keyboard_missing_reads();
void keyboard_reset_missing_reads();

void video_reset();
void memory_reset();
