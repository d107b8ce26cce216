// Hooks for unit tests that run editor code against the Linux platform
// without a front end: keys are queued by the test, port writes can be
// recorded, and the machine root can be pointed at a temporary folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PortWrite {
    uint16_t port;
    uint8_t value;
    bool interrupts_off;  // whether interrupts were disabled at the write
};

// Queues keys (scan << 8 | ascii) for bios_read_key and dos_read_char.
// When the queue is empty, a read makes the test fail loudly and returns 0.
void test_queue_keys(const std::vector<uint16_t>& keys);
void test_clear_keys();
size_t test_keys_left();

// Starts or stops recording port writes.
void test_record_ports(bool on);
const std::vector<PortWrite>& test_port_writes();

// Host folder used as MIBR_ROOT for drive letters (overrides the variable).
void test_set_machine_root(const char* host_path);

// Resets video memory, the LCD controller, the mode (3) and the memory
// granted so far.
void test_reset_platform();
