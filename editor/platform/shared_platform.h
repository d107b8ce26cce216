// What the shared parts of the platform (the palmtop's LCD controller, the
// DOS file services over a POSIX file system, memory and machine test) give
// the hosts that build on them.  The editor core sees none of this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- DOS paths ----------------------------------------------------------------
// The host path of a DOS path: a drive letter maps to a folder of the
// machine root, other paths are taken from the current directory, and each
// component that has no exact match takes an existing entry that differs
// only in case; a short name that stands for a long one (alias_in_folder
// below) is that long name.
std::string dos_host_path(const char* dos_path);
// A folder that stands for drive d: while the machine root has no folder d
// of its own; empty (the start): none.
void set_drive_d_fallback(const std::string& host_folder);

// ---- short names for long ones ------------------------------------------------
// A short name for long_name, made as VFAT makes it, that no entry of
// host_folder ("." is the current one) has and no alias there is; "" when
// the folder cannot be read or every one is taken.
std::string free_short_name(const std::string& host_folder, const std::string& long_name);
// The short name that stands for long_name in host_folder for the rest of
// the run: the one it was given before, or a new free_short_name.  From
// then on dos_host_path leads it (in any case) in that folder to
// long_name, whatever entry of that name the folder may come to hold.
std::string alias_in_folder(const std::string& host_folder, const std::string& long_name);
// The long name that name stands for in host_folder, "" when it is no alias.
std::string alias_long_name(const std::string& host_folder, const std::string& name);
// The name to show the user for a DOS path: the long name of an alias in
// the current folder, else the path itself.
std::string shown_name(const char* dos_path);
// Forgets every alias, as at the start.
void aliases_reset();

// ---- the emulated LCD controller ------------------------------------------------
// The controller's 1920 bytes: 30 per pixel row, bit 0 of each byte is its
// leftmost pixel.
const uint8_t* lcd_memory();
// The LCD as pixels: 1 when (x, y) is inked.
int lcd_pixel(int x, int y);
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

// Writes 1920 bytes of LCD memory (bit 0 leftmost) as a plain PBM (P1,
// 240 x 64, 1 = ink); false on failure.
bool write_pbm(const uint8_t* lcd_bytes, const char* host_path);
// The same for what the controller holds now.
bool write_lcd_pbm(const char* host_path);

// Port writes as tests record them.
struct PortWrite {
    uint16_t port;
    uint8_t value;
    bool interrupts_off;  // whether interrupts were disabled at the write
};
// Starts (clearing what was recorded) or stops recording port writes.
void test_record_ports(bool on);
const std::vector<PortWrite>& test_port_writes();

// ---- memory ---------------------------------------------------------------------
// Forgets the memory granted so far (the blocks themselves stay).
void memory_reset();

// ---- files ------------------------------------------------------------------------
// Forgets what the program saw of the files it read and saved, as if it
// had just started.
void files_reset();
