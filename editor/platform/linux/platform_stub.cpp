// Placeholder until this file is written.
#include "platform/platform.h"
#include "platform/linux/frontend.h"
#include "platform/linux/test_hooks.h"
#include <cstdlib>

// Opening files, allocating memory and exiting go to the C library, while the other calls ignore
// their arguments and do nothing or give a fixed answer.
uint8_t VideoMemory[video_memory_bytes];
FILE* dos_open(const char* p, const char* m) { return fopen(p, m); }
// The attribute word is never written, so a caller must check for -1 before reading it.
int dos_get_attributes(const char*, uint16_t*) { return -1; }
int dos_delete(const char*) { return -1; }
int dos_replace_file(const char*, const void*, size_t) { return -1; }
void* dos_allocate(size_t n) { return malloc(n); }
// Only the low byte survives: 256 exits as 0, -1 as 255.
void dos_exit(int s) { exit(s & 255); }
uint16_t bios_read_key() { return 0; }
uint8_t dos_read_char() { return 0; }
void dos_flush_keyboard() {}
void bios_set_video_mode(uint8_t) {}
uint8_t bios_get_video_mode() { return 3; }
uint16_t dos_get_vector_segment(uint8_t) { return 0xF000; }
void portfolio_bios_call(uint8_t) {}
void port_write(uint16_t, uint8_t) {}
void interrupts_disable() {}
void interrupts_enable() {}
void test_queue_keys(const std::vector<uint16_t>&) {}
void test_clear_keys() {}
size_t test_keys_left() { return 0; }
void test_record_ports(bool) {}
// Stays empty because port_write stores nothing; the returned reference is to this one static
// vector.
static std::vector<PortWrite> writes; const std::vector<PortWrite>& test_port_writes() { return writes; }
void test_set_machine_root(const char*) {}
void test_reset_platform() {}
