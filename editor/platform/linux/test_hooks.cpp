// Hooks for unit tests that run editor code without a front end.
#include "platform/linux/test_hooks.h"
#include "platform/files/name_aliases.h"
#include "platform/machine/lcd_controller.h"
#include "platform/machine/memory.h"
#include "platform/files/file_stamps.h"
#include "platform/frontend.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/video.h"
#include "platform/linux/linux_frontends.h"
#include "platform/linux/linux_platform.h"
#include "platform/encoding/document_file.h"

// Each hook hands its work to the platform's own modules, so a test drives the same state as the
// editor. The two key callbacks kept here are not cleared by test_reset_platform; a test turns
// each off by passing null.
void test_queue_keys(const std::vector<uint16_t>& keys) {
    for (uint16_t k : keys) keyboard_push(k);
}

void test_clear_keys() { keyboard_clear(); }

size_t test_keys_left() { return keyboard_queued(); }

size_t test_missing_key_reads() { return keyboard_missing_reads(); }

void test_set_machine_root(const char* host_path) { set_machine_root_override(host_path); }

void test_reset_platform() {
    video_reset();
    lcd_reset();
    memory_reset();
    files_reset();
    aliases_reset();
    keyboard_reset_missing_reads();
    // The encoding choices go back as well, so one test's setting does not carry over into the
    // next.
    set_document_encoding(EncodingChoice::automatic);
    set_new_document_encoding(EncodingChoice::shift_jis);
    forget_document_form();
}

namespace {
// Both are remembered because keyboard_set_observers takes the pair at once: setting one hook must
// pass the other along again, or it would be replaced.
void (*key_read_observer)() = nullptr;
void (*keys_exhausted_handler)() = nullptr;
}  // namespace

void test_on_key_read(void (*observer)()) {
    key_read_observer = observer;
    keyboard_set_observers(key_read_observer, keys_exhausted_handler);
}

void test_on_key_wanted(bool (*supplier)()) { keyboard_set_supplier(supplier); }

void test_on_keys_exhausted(void (*handler)()) {
    keys_exhausted_handler = handler;
    keyboard_set_observers(key_read_observer, keys_exhausted_handler);
}
