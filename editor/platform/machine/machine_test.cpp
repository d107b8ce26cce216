// The machine test: the host answers as a Portfolio, whose extended BIOS
// sits behind interrupt vector 61h, unless MIBR_MACHINE=pc.
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint8_t portfolio_vector = 0x61;
constexpr uint16_t bios_segment = 0xF000;
constexpr uint16_t portfolio_bios_segment = 0xE000;

bool plain_pc() {
    const char* m = std::getenv("MIBR_MACHINE");
    return m && std::strcmp(m, "pc") == 0;
}

}  // namespace

uint16_t dos_get_vector_segment(uint8_t vector) {
    if (vector != portfolio_vector) return bios_segment;
    return plain_pc() ? 0 : portfolio_bios_segment;
}

// AH = 00h and every other function return at once: the editor uses nothing
// they give back.
void portfolio_bios_call(uint8_t) {}
