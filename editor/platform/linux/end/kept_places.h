// Where the text that a hang-up or a termination kept can go besides the
// document's folder, and the record of what this user's runs kept.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The user's state folder: XDG_STATE_HOME when it is an absolute path,
// else ~/.local/state; empty when there is no home.
std::string user_state_folder();
// mibr/kept in it: a folder of mode 0700 for the kept texts that the
// document's folder could not take.
std::string private_kept_folder();
// The folders to make, outermost first, so that private_kept_folder exists.
std::vector<std::string> private_kept_chain();
// mibr/kept-texts in the state folder: one line for each text kept,
// "PATH\tDEVICE\tINODE\tSIZE\tTIME\tDOCUMENT\n", absolute paths.
std::string kept_record_path();

// The document named on the command line as the record names it: an
// absolute host path, under the long name the user knows.
std::string kept_document_path(const char* document);

struct KeptRecord {
    std::string path;       // the kept file
    std::string document;   // the document it is the text of
    unsigned long long device = 0, inode = 0, size = 0, time = 0;
};
// The lines of the record whose file is still there as it was written
// (the same device, inode, size and modification time).
std::vector<KeptRecord> kept_texts_still_there();
