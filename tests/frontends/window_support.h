// What the window's end-to-end tests share: an X server of their own, xdotool
// on it, and the window's picture read back as the LCD.
#pragma once

#include <poll.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/e2e_support.h"

namespace e2e {

// An X server of our own on a display number it picks itself.
class Xvfb {
public:
    explicit Xvfb(const std::string& log) {
        int fds[2];
        if (pipe(fds) != 0) return;
        server_ = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24",
                                     "-nolisten", "tcp", "-noreset"},
            std::map<std::string, std::string>{}, "", log, fds[1]);
        close(fds[1]);
        std::string number;
        struct pollfd p = {fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 60000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    const std::string& display() const { return display_; }
    // Kills the server, as a display that crashes or is logged out ends.
    void kill_server() { server_.reset(); }

private:
    std::unique_ptr<Child> server_;
    std::string display_;
};

inline std::string xdotool(const std::string& display, const std::vector<std::string>& args) {
    // Window titles are UTF-8, as a desktop's tools read them.
    std::string cmd = "DISPLAY=" + display + " LC_ALL=C.UTF-8 xdotool";
    for (const std::string& a : args) cmd += " " + shell_quoted(a);
    return output_of(cmd + " 2>&1");
}

inline uint32_t be32(const std::string& d, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24 | static_cast<uint8_t>(d[at + 1]) << 16 |
           static_cast<uint8_t>(d[at + 2]) << 8 | static_cast<uint8_t>(d[at + 3]);
}

// A window dump (xwd, 24 or 32 bits per pixel) as grey levels 0-255.
struct Picture {
    int w = 0, h = 0;
    std::vector<int> grey;
    int at(int x, int y) const { return grey[y * w + x]; }
};

inline Picture load_xwd(const std::string& path) {
    Picture pic;
    std::string d = read_whole_file(path);
    if (d.size() < 100) return pic;
    uint32_t header = be32(d, 0), width = be32(d, 16), height = be32(d, 20), byte_order = be32(d, 28),
             bpp = be32(d, 44), line = be32(d, 48), ncolors = be32(d, 76);
    uint32_t masks[3] = {be32(d, 52), be32(d, 56), be32(d, 60)};
    size_t data = header + 12u * ncolors;
    if ((bpp != 32 && bpp != 24) || d.size() < data + static_cast<size_t>(line) * height) return pic;
    pic.w = static_cast<int>(width);
    pic.h = static_cast<int>(height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            size_t at = data + y * line + x * (bpp / 8);
            uint32_t v = 0;
            for (uint32_t b = 0; b < bpp / 8; ++b) {
                uint32_t byte = static_cast<uint8_t>(d[at + b]);
                v |= byte_order == 0 ? byte << (8 * b) : byte << (8 * (bpp / 8 - 1 - b));
            }
            int sum = 0;
            for (uint32_t m : masks) {
                if (!m) continue;
                int shift = __builtin_ctz(m);
                uint32_t top = m >> shift;
                sum += static_cast<int>(((v & m) >> shift) * 255 / top);
            }
            pic.grey.push_back(sum / 3);
        }
    return pic;
}

// The LCD as the window shows it: every pixel a square of whole size, all
// of one shade; not valid when the picture is not that.
inline Screen lcd_in(const Picture& pic, std::string& why) {
    Screen s;
    if (pic.w == 0 || pic.w % 240 != 0 || pic.h * 240 != pic.w * 64) {
        why = "window is " + std::to_string(pic.w) + "x" + std::to_string(pic.h);
        return s;
    }
    int f = pic.w / 240;
    std::vector<uint8_t> bytes = lcd_bytes([&](int x, int y) { return pic.at(x * f + f / 2, y * f + f / 2) < 110; });
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x)
            if ((pic.at(x, y) < 110) != (pic.at(x / f * f + f / 2, y / f * f + f / 2) < 110)) {
                why = "pixel block not of one shade at " + std::to_string(x) + "," + std::to_string(y);
                return s;
            }
    return Screen::from_lcd(bytes.data());
}

// The first visible window of mibr's class; "" when none shows up.  (xdotool
// matches titles only in Latin-1, and mibr's are UTF-8.)
inline std::string mibr_window(const std::string& display) {
    std::string found;
    eventually([&] {
        found = xdotool(display, {"search", "--onlyvisible", "--class", "^mibr$"});
        return !found.empty() && std::isdigit(static_cast<unsigned char>(found[0]));
    });
    if (found.empty() || !std::isdigit(static_cast<unsigned char>(found[0]))) return "";
    return found.substr(0, found.find('\n'));
}

}  // namespace e2e
