// The script front end: keys come from the MIBR_KEYS file, each typed only
// when the editor asks for one (a group all at once), and snap: steps save
// the LCD when the editor next waits for a key.
#include "platform/screen/lcd_image.h"
#include "platform/linux/linux_frontends.h"
#include "platform/keys/key_script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<ScriptStep> steps;
size_t next_step = 0;

// A key script is typed by hand or written by a test: far below this.  An
// endless file (a device, a pipe that never ends) stops here, in bounded
// memory.
constexpr size_t most_script_bytes = 1 << 20;

// Reads the script; false with errno, or with too_large set.
bool read_file(const char* path, std::string& text, bool& too_large) {
    too_large = false;
    FILE* f = std::fopen(path, "rbe");
    if (!f) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
        if (text.size() > most_script_bytes) {
            too_large = true;
            break;
        }
    }
    bool ok = !std::ferror(f) && !too_large;
    int saved = errno;
    std::fclose(f);
    errno = saved;
    return ok;
}

bool script_start() {
    const char* path = std::getenv("MIBR_KEYS");
    if (!path || !*path) {
        std::fputs("mibr: MIBR_KEYS names no key script\n", stderr);
        return false;
    }
    std::string text;
    bool too_large = false;
    if (!read_file(path, text, too_large)) {
        if (too_large)
            std::fprintf(stderr, "mibr: key script %s: larger than %zu bytes, the most a key script holds\n",
                         path, most_script_bytes);
        else
            std::fprintf(stderr, "mibr: cannot read the key script %s: %s\n", path, std::strerror(errno));
        return false;
    }
    std::string error;
    if (!parse_key_script(text, steps, error)) {
        std::fprintf(stderr, "mibr: key script %s: %s\n", path, error.c_str());
        return false;
    }
    next_step = 0;
    return true;
}

// Nothing is typed ahead but what a group brought, which is already queued.
bool script_poll(bool wait) {
    if (!wait) return next_step < steps.size();
    while (next_step < steps.size()) {
        const ScriptStep& step = steps[next_step++];
        if (step.kind == ScriptStep::take_snap) {
            if (!write_lcd_pbm(step.file.c_str())) {
                std::fprintf(stderr, "mibr: cannot write the snap %s\n", step.file.c_str());
                lcd_image_lost();
            }
            continue;
        }
        for (uint16_t key : step.keys) keyboard_push(key);
        if (!step.keys.empty()) return true;
    }
    return false;
}

void script_lcd_changed() {}
void script_mode_changed(uint8_t) {}
void script_stop() {}

}  // namespace

const FrontEnd ScriptFrontEnd = {"script", script_start, script_poll, script_lcd_changed,
                                 script_mode_changed, script_stop};
