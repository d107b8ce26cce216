// The colours of the palmtop's LCD glass as every front end draws them:
// dark ink on a pale grey-green ground.
#pragma once

#include <cstdint>

struct GlassColour {
    uint8_t r, g, b;
};
constexpr GlassColour glass_ground = {0xB8, 0xC4, 0xA8};
constexpr GlassColour glass_ink = {0x24, 0x2C, 0x24};
