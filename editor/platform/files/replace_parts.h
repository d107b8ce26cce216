// The pieces of dos_replace_file: temporary files beside the target, and
// rewriting a file in place under a copy of its old content.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

// The folder of a host path ("." for a bare name) and its last component.
std::string folder_of(const std::string& path);
std::string name_of(const std::string& path);

// Gives the file from the name to as well, never over a file there, and
// takes the name from away; false, with errno, when it cannot.
bool move_to_free_name(const std::string& from, const std::string& to);

// Writes count bytes at offset at; false on any failure.
bool write_at(int fd, const void* data, size_t count, off_t at);

// Creates a temporary file beside target, named after it and after what it
// holds, "MEMO.TXT.mibr-new-Xq3a9Z" or "MEMO.TXT.mibr-old-Xq3a9Z", so that
// one left behind by an interrupted save says what it is.  It is open for
// reading and writing, mode 0600; -1 when it cannot be made.
int make_temporary(const std::string& target, const char* what, std::string& temp);

// Flushes the folder of path, so that a rename or an unlink in it reaches
// the disk; false when that failed (a file system that cannot flush
// folders at all is no failure).
bool sync_folder(const std::string& path);

// Rewrites the regular file target (whose state is old) with count bytes in
// place, keeping it the same file, and gives it the permissions mode: a
// copy of its old content goes beside it first (a rollback journal, see
// below), and puts it back when the new content cannot be written whole.
// The copy is removed once the file holds either version whole: until then
// the file counts as the old version.  0 on success, with the file's new
// state in *now; -1 with the old content kept.
int rewrite_in_place(const std::string& target, const struct stat& old, mode_t mode,
                     const void* data, size_t count, struct stat* now);

// The file that path leads to through symbolic links, also when the last
// link leads to a name that does not exist yet; empty when the links go
// round or are more than the system follows (40).
std::string follow_links(std::string path);

// ---- the rollback journal -------------------------------------------------
// The copy of a file's old content that an in-place rewrite keeps beside
// it: a few header lines that name the file (its name and inode) and give
// the length and CRC-32 of the content and of the version being saved,
// then the content.  A file that does not name its file so is never taken
// for one.
std::string journal_bytes(const std::string& target, const struct stat& file, const std::string& content,
                          const void* saved, size_t saved_count);

enum class JournalKind {
    foreign,     // not a journal of this file: left alone
    untrusted,   // named like one, but a link, no regular file, or another user's: left alone
    damaged,     // named as this file's journal, but it fails its checks (cut short, empty, bytes changed):
                 // content gets the old version where its length line and body still agree, else nothing
    stale_file,  // a whole journal of the file this name was, not of the file it is now
    finished,    // a whole journal of this file, whose save is over: the file holds the saved version
    whole,       // a whole journal of this file: content holds the old version
};
// What the file journal (a host path beside target) is to target, whose
// state is file; content gets the old version of a whole one.  A save
// writes its journal under a temporary name and gives it its journal name
// only once it is whole, so a damaged one was never left so by a save.  Only a
// regular file, reached without a link, owned by the running user or by
// target's owner, is ever more than untrusted.  foreign with errno's value
// in error when it cannot be read, or the file cannot be compared with the
// version saved.
// With any_owner the owner is not asked: what a save may clear away.
JournalKind read_journal(const std::string& journal, const std::string& target, const struct stat& file,
                         std::string& content, int& error, bool any_owner = false);

// The names of the temporary files of target's saves that stand beside it:
// what is "new" (the content of a rename not made) and "old" (journals).
// False, with errno, when the folder cannot be read.
bool temporaries_of(const std::string& target, const char* what, std::vector<std::string>& found);

// Whether the file st, at path, may be taken for a temporary file of a
// save of a file owned by owner: a regular file of the running user's or
// of owner's.
bool own_temporary(const struct stat& st, uid_t owner);

// ---- one save at a time -----------------------------------------------------
// Takes the advisory lock of the existing file target (flock on an open
// descriptor of it), waiting while another save holds it, for 10 s at
// most.  The descriptor, or -1 with errno (-2 when this user may not open
// the file at all); st gets the state of the file locked, which the name
// still leads to (a file replaced meanwhile is locked afresh, a few times).
int lock_file(const std::string& target, struct stat& st);
// Whether no one holds the lock of the file fd (taking it if so).
bool lock_free(int fd);
// The process that holds the lock of the file st, 0 when it cannot be told.
int lock_holder(const struct stat& st);

// Removes what saves of target that did not finish left beside it: every
// temporary file of a rename whose save is over, and journals of target
// (whose state is file) that are whole but outlived (the file was
// saved since, or its save never began to write it).  The caller holds
// target's lock, or target does not exist (file null).  A save
// (saving) also clears away the journals of the file that other users
// left; the start leaves them alone.  False, with errno, when the folder
// could not be read or flushed.
bool remove_leftovers(const std::string& target, const struct stat* file, bool saving = false);

// ---- what the program saw of its files ------------------------------------
// The device, inode, size and modification time of the file that the DOS
// path named when the program last read or wrote it; set by dos_open and
// the replacing functions.  Kept by the name as DOS sees it, so that a
// file gone since, or one of another case in its place, still counts as
// changed.
void remember_file(const char* dos_path, const struct stat& st);
// Whether the program has seen a file at dos_path; *st gets it.
bool remembered_file(const char* dos_path, struct stat* st);
// Whether two states are of the same file with the same size and times:
// the modification time, which anyone who may write the file can set back,
// and the change time, which only the system sets.
bool same_file_unchanged(const struct stat& a, const struct stat& b);
