// What the Linux program does before the editor starts.
#pragma once

#include <string>

// Reads the command line (getopt_long): answers -h/--help and -V/--version,
// takes --encoding, --terminal, --window, --frontend=NAME and --desktop
// before or after the document, and leaves the document, if one is named,
// as argv[1] (*argc 2, else 1), as the editor takes it.  Returns the exit
// status when the run ends here (after the help or the version, or a usage
// error: a second document, "-", an unknown option), -1 to go on.
int read_command_line(int* argc, char** argv);

// What --help and --version print.
void print_help();
void print_version();

// An installed mibr on the default root reads its default font and
// dictionary from the system data folder, as drive d: (unless the root has a
// folder d of its own).  On a user's first start the dictionary, which
// learning rewrites, is copied with its index to c:\dic; a dictionary the
// user has is never replaced.  Returns 0 to go on, or the exit status to end
// with after a message.
int prepare_installed_data();

// Sets the encoding the document is read in: the one --encoding named
// (null when none was), else MIBR_ENCODING's; and the form of a new
// document when neither names one, the locale's (UTF-8 with LF under a
// UTF-8 locale).  Returns 2 after a message for an unknown encoding, -1 to
// go on.
int choose_document_encoding(const char* option);

// Whether the locale's character set is UTF-8: that of the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty.
bool locale_is_utf8();

// Tells on standard error, before anything is drawn, how the document
// named opens when that is not the editor's own form (UTF-8, LF line ends).
void tell_document_form(int argc, char** argv);

// A document named by a Linux path with folders (notes/memo.txt) is opened
// from its folder: the program moves there and the editor gets the base
// name, or, for a base name that is no DOS 8.3 name, the short name that
// stands for it for the whole run (shown_name gives the long one back).
// DOS paths are left to the editor; when it refuses the name, and with no
// document, a line on standard error after its message tells why or where
// to look, and after "File Too Large !" one tells the document's size.
// Returns 0 to go on, or the exit status after a message.
int open_document_path(int argc, char** argv);

// Where a hang-up or a termination keeps the unsaved text of the document
// named (a host path: "MEMO.TXT.mibr-save" beside it; the next free one is
// "...-save-2", "-3" and on).
std::string kept_text_path(const char* document);
// Tells on standard error, before the editor starts, of the kept texts
// that stand beside the document named.
void tell_kept_text(int argc, char** argv);
// What that told, without "mibr: ", for a host line that shows it; empty
// when there was nothing to tell.
const std::string& kept_text_notice();

// Makes ready what the hang-up save needs (the kept file's name and
// permissions), so that a signal handler can write it without allocating.
void prepare_hangup_save(int argc, char** argv);

// --desktop, on the command line of the desktop entry: asks for the window
// front end unless one is chosen and, with no document, names MEMO.TXT in
// the user's documents folder (XDG_DOCUMENTS_DIR, else home), or the file
// there that the editor takes for it (memo.txt).
void start_from_desktop(int* argc, char** argv);
// What --desktop chose without being told ("" otherwise), for the host line.
const char* desktop_notice();
