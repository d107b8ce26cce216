// The event trace of MIBR_TRACE: one line per event, appended and flushed
// at once so that a killed run leaves every line it made.
#include "platform/linux/linux_frontends.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

FILE* trace_file = nullptr;
std::string trace_path;
bool trace_failed = false;   // said once per trace file
// MIBR_TRACE, read once: an event costs a test of this, not a look through
// the environment.
bool trace_variable_read = false;
std::string trace_variable;

void say_failed(const char* path) {
    if (trace_failed) return;
    trace_failed = true;
    std::fprintf(stderr, "mibr: cannot write the trace %s: %s\n", path, std::strerror(errno));
}

}  // namespace

void trace_read_variable() {
    const char* path = std::getenv("MIBR_TRACE");
    trace_variable = path ? path : "";
    trace_variable_read = true;
}

void trace_event(const char* format, ...) {
    if (!trace_variable_read) trace_read_variable();
    if (trace_variable.empty()) return;
    const char* path = trace_variable.c_str();
    if (trace_path != trace_variable) {
        if (trace_file) std::fclose(trace_file);
        trace_path = path;
        trace_failed = false;
        trace_file = std::fopen(path, "ae");
        if (!trace_file) say_failed(path);
    }
    if (!trace_file) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(trace_file, format, args);
    va_end(args);
    std::fputc('\n', trace_file);
    if (std::fflush(trace_file) != 0) say_failed(path);
}
