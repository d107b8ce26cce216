// The editor run in-process on arbitrary input: key sequences, document
// files, dictionary pairs and font files.  Each entry returns 0; a broken
// invariant stops the program at once, so that the fuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>

int fuzz_keys(const uint8_t* data, size_t size);
int fuzz_document(const uint8_t* data, size_t size);
int fuzz_dictionary(const uint8_t* data, size_t size);
int fuzz_font(const uint8_t* data, size_t size);
