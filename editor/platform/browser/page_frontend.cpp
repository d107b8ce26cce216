// The page as the run's one front end: it waits for the page's key events
// (Asyncify hands control back to the browser meanwhile) and paints every
// frame the LCD controller completes in graphics mode on the canvas, dark
// ink on the glass.  Back in text mode the canvas keeps the last image.
#include "platform/frontend.h"
#include "platform/browser/browser_platform.h"
#include "platform/machine/lcd_controller.h"
#include "platform/platform.h"
#include "platform/screen/lcd_glass.h"

#include <emscripten.h>

#include <cstdio>

namespace {

// Resolves when the page has passed on a key event.
EM_ASYNC_JS(void, page_wait_for_key, (), { await Module.mibr.waitForKey(); });
EM_JS(void, page_paint, (const uint8_t* lcd, int ground, int ink), { Module.mibr.paint(lcd, ground, ink); });

int rgb(const GlassColour& c) { return c.r << 16 | c.g << 8 | c.b; }

bool page_start() { return true; }

bool page_poll_keys(bool wait) {
    if (!wait) return true;
    // At rest: whatever the editor wrote (a save, the learned order) goes
    // to the drives and on to the browser's storage.
    std::fflush(nullptr);
    storage_store_changes();
    page_wait_for_key();
    return true;
}

void page_lcd_changed() {
    if (current_video_mode() != video_text_mode) page_paint(lcd_memory(), rgb(glass_ground), rgb(glass_ink));
}

void page_mode_changed(uint8_t) {}
void page_stop() {}

const FrontEnd PageFrontEnd = {"page", page_start, page_poll_keys, page_lcd_changed, page_mode_changed, page_stop};

}  // namespace

const FrontEnd* running_frontend() { return &PageFrontEnd; }

// The page's keys never end; a run ends with the editor.
void host_keys_ended(const FrontEnd&) { browser_finish(2); }

// The glass before the editor first draws on it.
extern "C" EMSCRIPTEN_KEEPALIVE void browser_paint_blank() {
    static const uint8_t blank[video_memory_bytes] = {};
    page_paint(blank, rgb(glass_ground), rgb(glass_ink));
}
