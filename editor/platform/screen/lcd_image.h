// The LCD as an image file.
#pragma once

#include <cstdint>

// Writes 1920 bytes of LCD memory (bit 0 leftmost) as a plain PBM (P1,
// 240 x 64, 1 = ink); false on failure.
bool write_pbm(const uint8_t* lcd_bytes, const char* host_path);
// The same for what the controller holds now.
bool write_lcd_pbm(const char* host_path);
