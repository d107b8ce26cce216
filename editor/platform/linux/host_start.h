// What the Linux program does before the editor starts.
#pragma once

// Answers --help and --version; returns the exit status when it did, -1
// when the command line is the editor's.
int answer_information_option(int argc, char** argv);

// An installed mibr on the default root reads its default font and
// dictionary from the system data folder, as drive d: (unless the root has a
// folder d of its own).  On a user's first start the dictionary, which
// learning rewrites, is copied with its index to c:\dic; a dictionary the
// user has is never replaced.  Returns 0 to go on, or the exit status to end
// with after a message.
int prepare_installed_data();

// Takes --encoding=NAME (or --encoding NAME) out of the command line and,
// with MIBR_ENCODING as its default, sets the encoding the document is read
// in; returns 2 after a message for an unknown encoding, -1 to go on.
int take_encoding_option(int* argc, char** argv);

// Tells on standard error, before anything is drawn, how the document
// named opens when that is not the editor's own form (UTF-8, LF line ends).
void tell_document_form(int argc, char** argv);
