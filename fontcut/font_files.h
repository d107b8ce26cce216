// The two files of fontcut, opened so that neither can be harmed: the input
// only if it is a regular file, the output through a temporary file beside
// it that takes its place once the copy is whole.
#pragma once

#include <cstdio>
#include <string>

// Opens a regular file for reading; null for anything else (a folder, a
// FIFO that would wait for a writer, a device) and when it cannot be opened.
std::FILE* open_input(const char* name);

struct FontOutput {
    std::FILE* file = nullptr;
    std::string target;   // the file the copy goes to
    std::string temp;     // the temporary file written, "" when writing straight to a device
};

// Opens the output name for the copy of input.  Refused (false) when the
// name leads to the input's own file, to a folder, or to a FIFO nobody
// reads, and when the temporary file cannot be made.  A symbolic link is
// written through; a device such as /dev/null is written directly.
bool open_output(const char* name, std::FILE* input, FontOutput& out);

// Closes the output; when whole, the temporary file replaces the target,
// else it is removed and the target stays as it was.  True when the target
// now holds the whole copy.
bool finish_output(FontOutput& out, bool whole);
