// What the files of the browser platform share among themselves.  The
// JavaScript side of each service is in mibr_api.js (Module.mibr).
#pragma once

// The page mounts the drives' folder (the machine root) over the
// browser's IndexedDB and reads it back before the editor starts.
// Starts storing what changed on the drives since they were last stored,
// without waiting for it (the editor keeps taking keys meanwhile).
void storage_store_changes();
// Stores what changed and waits until it is stored.
void storage_store_and_wait();

// Writes the default font and dictionary onto drive c: where they are
// missing, fetched from the page's data folder; never replaces a
// dictionary that is there, since it holds the learned order.
void prepare_drive_c();

// Ends the run: streams flushed, the drives stored, the page told.
[[noreturn]] void browser_finish(int status);
