// What the files of the Linux platform share among themselves; neither the
// editor core nor the front ends need it.
#pragma once

#include "platform/frontend.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Replaces the machine root of the environment; null: back to the environment.
void set_machine_root_override(const char* host_path);
// The installed read-only folder of the default font and dictionary, or ""
// when there is none or the root was chosen (MIBR_ROOT, the override above).
std::string system_data_folder();
void set_system_data_override(const char* host_path);  // null: the installed folder
// The folders an installed mibr has beside its executable, whether or not
// they exist: share/mibr and share/doc/mibr of the tree it is in.
std::string installed_data_folder();
std::string installed_doc_folder();
