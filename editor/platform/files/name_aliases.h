// Short names that stand for long Linux names for the rest of a run.
#pragma once

#include <string>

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
