// The video BIOS and the LCD on the page's canvas: every frame the LCD
// controller completes in graphics mode is drawn, dark ink on the glass.
// Back in text mode the canvas keeps the last image.
#include "platform/platform.h"
#include "platform/host.h"
#include "platform/screen/lcd_glass.h"
#include "platform/shared_platform.h"

#include <emscripten.h>

#include <cstring>

uint8_t VideoMemory[video_memory_bytes];

namespace {

constexpr uint8_t text_mode = 3;
uint8_t mode = text_mode;

EM_JS(void, page_paint, (const uint8_t* lcd, int ground, int ink), { Module.mibr.paint(lcd, ground, ink); });

int rgb(const GlassColour& c) { return c.r << 16 | c.g << 8 | c.b; }

void paint() { page_paint(lcd_memory(), rgb(glass_ground), rgb(glass_ink)); }

}  // namespace

void bios_set_video_mode(uint8_t new_mode) {
    std::memset(VideoMemory, 0, sizeof VideoMemory);
    lcd_blank();
    mode = new_mode;
    if (mode != text_mode) paint();
}

uint8_t bios_get_video_mode() { return mode; }

void host_lcd_frame_complete() {
    if (mode != text_mode) paint();
}

// The glass before the editor first draws on it.
extern "C" EMSCRIPTEN_KEEPALIVE void browser_paint_blank() {
    static const uint8_t blank[video_memory_bytes] = {};
    page_paint(blank, rgb(glass_ground), rgb(glass_ink));
}
