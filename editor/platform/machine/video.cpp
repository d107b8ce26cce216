// The video BIOS: mode set and read, and the video memory at B000h:0.
// Setting a mode blanks the video memory and the LCD, as on the palmtop.
#include "platform/platform.h"
#include "platform/frontend.h"
#include "platform/machine/lcd_controller.h"
#include "platform/machine/video.h"

#include <cstring>

uint8_t VideoMemory[video_memory_bytes];

namespace {

uint8_t mode = video_text_mode;

}  // namespace

void bios_set_video_mode(uint8_t new_mode) {
    // Back in text mode the LCD shows the DOS console, not the editor's
    // image; the last image is kept for the picture of the program's end.
    if (new_mode == video_text_mode && mode != video_text_mode)
        lcd_keep_shown_image();
    else if (new_mode != video_text_mode)
        lcd_forget_shown_image();
    std::memset(VideoMemory, 0, sizeof VideoMemory);
    lcd_blank();
    mode = new_mode;
    trace_event("mode %u", static_cast<unsigned>(new_mode));
    if (const FrontEnd* fe = running_frontend()) {
        fe->mode_changed(new_mode);
        fe->lcd_changed();
    }
}

uint8_t bios_get_video_mode() { return mode; }

uint8_t current_video_mode() { return mode; }

void video_reset() {
    std::memset(VideoMemory, 0, sizeof VideoMemory);
    mode = video_text_mode;
}
