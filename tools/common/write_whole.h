// Writing a tool's output so that a failure never leaves half a file: the
// bytes go to NAME.tmp, which replaces NAME only when all of them were
// written and closed.
#pragma once

#include <cstddef>
#include <string>

bool write_whole(const std::string& path, const void* data, size_t size);
