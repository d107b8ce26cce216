// The pieces of dos_replace_file: temporary files beside the target, and
// rewriting a file in place under a copy of its old content.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

// The folder of a host path ("." for a bare name) and its last component.
std::string folder_of(const std::string& path);
std::string name_of(const std::string& path);

// Writes count bytes at offset at; false on any failure.
bool write_at(int fd, const void* data, size_t count, off_t at);

// Creates a temporary file beside target, named after it and after what it
// holds, "MEMO.TXT.mibr-new-Xq3a9Z" or "MEMO.TXT.mibr-old-Xq3a9Z", so that
// one left behind by an interrupted save says what it is.  It is open for
// reading and writing, mode 0600; -1 when it cannot be made.
int make_temporary(const std::string& target, const char* what, std::string& temp);

// Flushes the folder of path, so that a rename or an unlink in it reaches
// the disk.
void sync_folder(const std::string& path);

// Rewrites the regular file target (whose state is old) with count bytes in
// place, keeping it the same file, and gives it the permissions mode: a
// copy of its old content goes beside it first, and puts it back when the
// new content cannot be written whole.  The copy is removed once the file
// holds either version whole.  0 on success, -1 with the old content kept.
int rewrite_in_place(const std::string& target, const struct stat& old, mode_t mode,
                     const void* data, size_t count);
