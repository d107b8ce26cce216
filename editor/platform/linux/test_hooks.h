// Hooks for unit tests that run editor code against the Linux platform
// without a front end: keys are queued by the test, port writes can be
// recorded, and the machine root can be pointed at a temporary folder.
#pragma once

#include "platform/machine/lcd_controller.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Queues keys (scan << 8 | ascii) for bios_read_key and dos_read_char.
// When the queue is empty, a read makes the test fail loudly and returns 0.
// "Loudly": it writes "<reader>: no key queued for the test" to standard
// error and counts the read (test_missing_key_reads; check that it stayed
// 0).  A loop that keeps reading from the empty queue does not hang the
// test: the 1000th such read in a row aborts the test program.
void test_queue_keys(const std::vector<uint16_t>& keys);
void test_clear_keys();
size_t test_keys_left();
// Reads that found the queue empty since the last test_reset_platform.
size_t test_missing_key_reads();

// For tests that run the editor on whole key sequences (the fuzz targets):
// the observer runs each time a key is about to be handed to the editor, when
// the editor is at rest between operations; the handler runs when a read
// finds the queue empty, in place of the loud failure, and may leave the
// editor by longjmp.  Null turns either off.
void test_on_key_read(void (*observer)());
void test_on_keys_exhausted(void (*handler)());
// For a benchmark that plays a user who reads the screen before each key:
// the supplier runs when a read finds the queue empty, before the handler,
// and may queue keys (keyboard_push); true when it did.  Null turns it off.
void test_on_key_wanted(bool (*supplier)());

// Port writes are recorded with test_record_ports and read back with
// test_port_writes (platform/machine/lcd_controller.h).

// Host folder used as MIBR_ROOT for drive letters (overrides the variable).
void test_set_machine_root(const char* host_path);

// Resets video memory, the LCD controller, the mode (3) and the memory
// granted so far, and the count of test_missing_key_reads.  Queued keys and
// the port record stay.  MIBR_MEMORY, MIBR_MACHINE and MIBR_TRACE are read
// from the environment each time they matter, so a test may setenv them.
void test_reset_platform();
