// The event trace of MIBR_TRACE: one line per event, appended and flushed
// at once so that a killed run leaves every line it made.
#include "platform/linux/frontend.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

FILE* trace_file = nullptr;
std::string trace_path;

}  // namespace

void trace_event(const char* format, ...) {
    const char* path = std::getenv("MIBR_TRACE");
    if (!path || !*path) return;
    if (!trace_file || trace_path != path) {
        if (trace_file) std::fclose(trace_file);
        trace_file = std::fopen(path, "ae");
        trace_path = path;
        if (!trace_file) return;
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(trace_file, format, args);
    va_end(args);
    std::fputc('\n', trace_file);
    std::fflush(trace_file);
}
