// What the files of the Linux platform share among themselves; neither the
// editor core nor the front ends need it.
#pragma once

#include "platform/host.h"
#include "platform/shared_platform.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct FrontEnd;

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

// The front end chosen at start, null when none runs (unit tests).
const FrontEnd* running_frontend();

// Forgets every key typed ahead.
// Test observers: on_key runs before every key is handed out, on_exhausted
// when a read finds the queue empty without a front end.
void keyboard_set_observers(void (*on_key)(), void (*on_exhausted)());
void keyboard_clear();
// Whether the editor waits for a character (a question's answer, a key
// after a message) rather than for a key of the editing loop.
bool keyboard_waits_for_answer();
size_t keyboard_queued();
// Reads that found no key and no front end to ask (unit tests).
size_t keyboard_missing_reads();
void keyboard_reset_missing_reads();

void video_reset();
