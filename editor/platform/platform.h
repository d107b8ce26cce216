// The palmtop's services, as the editor core sees them.
//
// Everything the editor takes from DOS, the BIOS or the palmtop's hardware
// goes through this header; nothing else in editor/ touches the host.  On the
// palmtop each function is a software interrupt or a port access.  What
// every host shares lives in editor/platform/machine, files, encoding, keys
// and screen; the Linux host in editor/platform/linux.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- DOS file services ---------------------------------------------------
// Paths are DOS paths: an optional drive ("c:"), backslashes between folders,
// names matched without regard to case.

// fopen for a DOS path; mode as for fopen ("rb", "wb", "rb+", "r").
// A read-only file is refused for "w", "a" and "+" modes; anything that is
// not a regular file (a directory, a FIFO, a device) is refused at once,
// without waiting on it.
FILE* dos_open(const char* path, const char* mode);

// DOS attribute bits returned by dos_get_attributes.
constexpr uint16_t dos_attr_read_only = 0x01;
constexpr uint16_t dos_attr_directory = 0x10;

// INT 21h function 43h, AL = 00h: 0 and the attributes when the path names a
// file or directory, -1 when it names nothing (errno ENOENT or ENOTDIR) or
// cannot be looked at (errno another error).
int dos_get_attributes(const char* path, uint16_t* attributes);

// INT 21h function 41h: 0 when deleted, -1 otherwise (missing, read-only,
// a directory).
int dos_delete(const char* path);

// Writes count bytes as the whole new content of path without ever leaving
// the old file damaged, and without changing what the file is: it keeps its
// owner, group and permissions and its other names (hard links), and a
// symbolic link is written through, also one whose file does not exist yet.
// The bytes go to a temporary file in the same folder, are flushed to the
// disk and renamed over path; where a rename would change the file, it is
// rewritten in place with a copy of its old content beside it until the new
// one is down.  With `like` naming a file, path may not become readable by
// more than that file is: a new file takes like's permissions (and write for
// its owner), an existing one loses those that like lacks; when like names
// no file, the limit is what a new file gets.  A read-only file, a
// directory or any failure on the way gives -1, and the old file (if any) is
// as it was.  0 on success.
// A save holds an advisory lock on the file from its first write to its
// last, so that a second save of the same file waits for the first.
int dos_replace_file(const char* path, const void* data, size_t count, const char* like = nullptr);

// dos_replace_file for the file that the program keeps: path must still be
// the file the program last read (dos_open) or wrote here under that name,
// with the same device, inode, size and modification time, or, when the
// program has seen no file there, must name none.  Otherwise -1, and the
// file is left as someone else made it.
int dos_save_file(const char* path, const void* data, size_t count);

// Before the document named path is looked at: a file whose in-place
// rewrite was cut off (the program killed, the machine stopped) is put
// back from the copy of its old content, with a line on standard error
// that says so, and what unfinished saves left beside it is removed.  -1,
// after a message on standard error, when the document must not be opened:
// its symbolic links go round, are too many or cannot be followed, or a
// cut-off rewrite cannot be put back.  0 otherwise.
int dos_prepare_document(const char* path);

// ---- The document's bytes ----------------------------------------------------
// The document is kept in the editor's form, Shift-JIS with CR LF line
// ends; the host reads and writes a file in the form it came in (UTF-8, LF
// line ends), and every other file byte for byte.

// Results of dos_read_document other than a length.
constexpr int32_t document_read_error = -1;
constexpr int32_t document_too_large = -2;   // more than limit bytes in the editor's form
constexpr int32_t document_refused = -3;     // it cannot be held without loss

// Reads the whole document from f (open with "rb") into text in the
// editor's form and returns its length, at most limit; on document_refused
// message holds one line (without a line end) that says why.
int32_t dos_read_document(FILE* f, uint8_t* text, size_t limit, char* message, size_t message_size);

// dos_replace_file for the document: count bytes of text in the editor's
// form are written in the form the document was read in (a new document:
// the form the user asked for, else the editor's).  Without like it is the
// document's own file, replaced as dos_save_file replaces; with like a copy
// of it (the backup), replaced as dos_replace_file does.
int dos_write_document(const char* path, const void* text, size_t count, const char* like = nullptr);

// ---- Memory ----------------------------------------------------------------
// DOS memory allocation (INT 21h function 48h); null when there is no room.
// Used only at start-up.
void* dos_allocate(size_t bytes);

// ---- Program end -------------------------------------------------------------
// Ends the program with a DOS exit status (-1 is reported as 255); streams
// are flushed and closed as at a normal end.
[[noreturn]] void dos_exit(int status);

// ---- Keyboard ----------------------------------------------------------------
// BIOS INT 16h function 00h: waits for a key; scan code in the high byte,
// ASCII byte in the low byte.
uint16_t bios_read_key();
// BIOS INT 16h function 01h: the key that function 00h would give next,
// left typed ahead; 0 when no key is waiting.  Never waits.
uint16_t bios_peek_key();
// DOS INT 21h function 08h: waits for a character, without echo.
uint8_t dos_read_char();
// DOS INT 21h function 0Ch, AL = 00h: drops every key typed ahead.
void dos_flush_keyboard();

// ---- What the host shows beside the LCD ---------------------------------------
// A key that the editor does not take while a composition or a conversion
// is open (F1, F2, F3) was pressed and left the composition as it was; the
// host may tell the user that Enter or Esc ends the composition first.
// The palmtop has nowhere to say it and does nothing.
void host_composition_key_ignored();

// What the StatusRow holds, told whenever the editor writes there, for a
// host that reads it out or puts its own cursor there.  A candidate's place
// counts from 1 among the candidates of its dictionary line that fit (0 of 0
// when the kana are shown unconverted).  The palmtop does nothing with it.
constexpr uint8_t status_shows_nothing = 0;
constexpr uint8_t status_shows_message = 1;
constexpr uint8_t status_shows_composition = 2;
constexpr uint8_t status_shows_candidate = 3;
// The words prediction offers after a commit: candidate_place and
// candidate_count both tell how many (their digits 1 to that many).  A
// composition that offers words says so with status_shows_composition and
// the number of words in candidate_count (place 0).
constexpr uint8_t status_shows_prediction = 4;
void host_status_row_shows(uint8_t shows, int16_t candidate_place, int16_t candidate_count);

// ---- Video BIOS ----------------------------------------------------------------
// INT 10h function 00h: sets the mode; blanks the video memory and the LCD.
void bios_set_video_mode(uint8_t mode);
// INT 10h function 0Fh: the mode last set (3 at start).
uint8_t bios_get_video_mode();

// The 1920 bytes of video memory at segment B000h, offset 0.
constexpr size_t video_memory_bytes = 1920;
extern uint8_t VideoMemory[video_memory_bytes];

// ---- Machine test ----------------------------------------------------------------
// DOS INT 21h function 35h: the segment half of an interrupt vector.
uint16_t dos_get_vector_segment(uint8_t vector);
// INT 61h, the Portfolio's extended BIOS, with the given AH.
void portfolio_bios_call(uint8_t ah);

// ---- LCD controller ports ----------------------------------------------------------
// OUT to a port, CLI and STI.  A host emulates the controller inline.
//
// port_write_pairs: a run of register/value pairs to one register of the
// LCD controller.  For each of the count values in turn, with interrupts
// held off, the register goes to port 8011h and the value to port 8010h;
// interrupts are enabled again after each pair, so that they are never held
// off for longer than one pair.  The writes are exactly those of the pairs
// made one at a time; a host may do their work in bulk.
#ifdef MIBR_INLINE_LCD_PORTS
#include "platform/machine/lcd_ports.h"
#else
void port_write(uint16_t port, uint8_t value);
void interrupts_disable();
void interrupts_enable();
void port_write_pairs(uint8_t reg, const uint8_t* values, uint16_t count);
#endif
