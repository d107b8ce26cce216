// DOS memory: blocks that live until the program ends, with MIBR_MEMORY=N
// standing for a machine that has only N bytes to give in all.
#include "platform/platform.h"
#include "platform/machine/memory.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

size_t granted = 0;
// Kept so that the blocks stay reachable to the very end, past the
// destructors of exit (they are never freed).
std::vector<void*>& blocks() {
    static std::vector<void*>* all = new std::vector<void*>;
    return *all;
}

// The byte limit of MIBR_MEMORY; false when there is none.
bool memory_limit(size_t& limit) {
    const char* v = std::getenv("MIBR_MEMORY");
    if (!v || !*v) return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long n = std::strtoull(v, &end, 10);
    if (errno != 0 || *end != '\0' || *v == '-') return false;
    limit = static_cast<size_t>(n);
    return true;
}

}  // namespace

void* dos_allocate(size_t bytes) {
    size_t limit = 0;
    if (memory_limit(limit) && (bytes > limit || granted > limit - bytes)) return nullptr;
    void* block = std::calloc(1, bytes ? bytes : 1);
    if (!block) return nullptr;
    blocks().push_back(block);
    granted += bytes;
    return block;
}

void memory_reset() { granted = 0; }
