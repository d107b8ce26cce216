// libFuzzer entry for the keys target.
#include "fuzz_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_keys(data, size);
}
