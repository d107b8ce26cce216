// The video BIOS as unit tests reset it.
#pragma once

// Blanks the video memory and sets text mode (3), as at the start.
void video_reset();
