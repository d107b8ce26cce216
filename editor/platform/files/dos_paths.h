// DOS paths on the host: drive letters as folders of the machine root.
#pragma once

#include <string>

// The host path of a DOS path: a drive letter maps to a folder of the
// machine root, other paths are taken from the current directory, and each
// component that has no exact match takes an existing entry that differs
// only in case; a short name that stands for a long one (alias_in_folder
// below) is that long name.
std::string dos_host_path(const char* dos_path);
// A folder that stands for drive d: while the machine root has no folder d
// of its own; empty (the start): none.
void set_drive_d_fallback(const std::string& host_folder);
// The entry of host folder dir named name, or else the one that differs
// from it only in ASCII case (the first by byte order when several do), as
// a DOS name finds it; name itself when there is none, so that a created
// file takes the name as typed.
std::string match_entry(const std::string& dir, const std::string& name);
