// The Linux front ends (each fills the FrontEnd table of platform/frontend.h)
// and what the Linux host gives them beyond it.  The script front end
// serves tests; the window and terminal front ends serve people.  Exactly
// one is active per run, chosen by MIBR_FRONTEND (window, terminal, script)
// or, by default, script when MIBR_KEYS is set, else window when a display
// opens, else terminal.
// MIBR_TERMINAL chooses what the terminal shows: text (the default) or lcd
// (the quadrant picture); any other value is a usage error.
#pragma once

#include "platform/frontend.h"
#include "platform/screen/host_line.h"

#include <cstddef>
#include <cstdint>
#include <string>

// MIBR_TRACE is read at the first event; this reads it again (tests).
void trace_read_variable();

// The front ends; the window and the terminal only in builds with their
// libraries (MIBR_HAVE_SDL2, MIBR_HAVE_TERMINAL).
extern const FrontEnd ScriptFrontEnd;
extern const FrontEnd WindowFrontEnd;
extern const FrontEnd TerminalFrontEnd;

// ---- services of the platform to its front ends ----------------------------
// The window's title: the document's name and the program's, as
// "MEMO.TXT \u2014 mibr" (a hyphen where the character locale is not
// UTF-8); "mibr" while the editor has taken no name yet.
std::string document_title();
// The document's name as the editor took it ("" before), in its bytes.
const char* document_base_name();
// The host's line (platform/screen/host_line.h) for the editor's state now,
// at most columns wide, with the key names keys asks for; without the name
// for a place that shows it already.  While the editor's help is up, the
// line says so, and with help_inline gives the help in English after it.
// The defaults are the window's title.
std::string current_host_line(bool with_name = false, int columns = host_line_unlimited,
                              KeyNames keys = KeyNames::function_keys, bool help_inline = true);
// Xlib encodes a window's title in the program's character locale, which
// the editor leaves at "C" (and SDL sets the title again when it remakes
// the window's surface): the window runs under C.UTF-8, where the system
// has it, and gives the locale back when it stops.
void begin_utf8_characters();
void end_utf8_characters();
// Why start() failed, for the message shown when the front end was asked
// for by name (printf-style, kept until the next call).
void frontend_start_failure(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The document as a UTF-8 file with LF line ends holds it (the window's
// copy); false, with why, when a code in it has no Unicode form, or
// nothing was handed over.
bool document_as_utf8(std::string* utf8, std::string* why);

// ---- the run's front end (main and the platform use these) ------------------
// Where the editor keeps the document's name once it took it (its base
// name, filled at start-up), for document_title.
void name_document(const char* base_name);
// Chooses the front end as described above and starts it; null, with the
// reason on standard error, when none can start.
const FrontEnd* start_frontend();
// The exit status of a run whose front end could not start: 1 when the
// window or the terminal cannot run here, 2 for a bad MIBR_FRONTEND or key
// script.
int frontend_start_status();
// The front end started, null before (and in unit tests).
const FrontEnd* active_frontend();
// Makes stop_frontend run however the program ends: a return from main,
// dos_exit/exit, or SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV or SIGABRT
// (which then take their action from before: the default one, or a
// sanitizer's report).
void guard_program_end();
// What SIGHUP, SIGTERM, SIGINT and SIGQUIT do first, before the front end is stopped: the
// hang-up save.  It must be safe in a signal handler.
void set_hangup_save(void (*save)());
// Runs the hang-up save now, when one is set: the front end's keys ended
// without the user's quit.
void keep_unsaved_text();
// The front end's display is gone (its X connection broke): keeps the
// unsaved text as a hang-up does, says so and ends the run at once with
// display_lost_status, without stopping the front end, whose library
// would wait on the dead connection.
constexpr int display_lost_status = 129;   // as a shell reports a hang-up
[[noreturn]] void end_with_display_lost();
// Calls the front end's stop() once (later calls do nothing), then writes
// MIBR_SCREEN: the LCD as it is, or, when the program went back to text
// mode, the image the LCD showed just before.  Front ends need not write
// MIBR_SCREEN themselves.
void stop_frontend();
// An LCD image asked for (a snap: of the key script) could not be written.
void lcd_image_lost();
// Stops the front end and gives the status the run ends with: status, or
// image_lost_status when it is 0 but an LCD image asked for (MIBR_SCREEN,
// snap:) could not be written, so that a caller relying on it can tell.
constexpr int image_lost_status = 3;
int end_status(int status);
