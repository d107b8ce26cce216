// Single bytes by rule, pairs through the generated table; the way back
// through an index made from the table on first use.
#include "platform/encoding/cp932_codes.h"

#include <vector>

namespace {

int lead_index(uint8_t lead) { return lead < 0xE0 ? lead - 0x81 : lead - 0xE0 + 31; }

// Lead bytes in the order whose first pair wins when several stand for one
// code point: every plain row, then NEC row 13, the IBM kanji, and last
// their NEC-selected copies.
std::vector<uint8_t> leads_by_preference() {
    std::vector<uint8_t> order;
    for (int b = 0x81; b <= 0xFC; ++b)
        if (cp932_lead(static_cast<uint8_t>(b)) && b != 0x87 && b != 0xED && b != 0xEE && b < 0xFA)
            order.push_back(static_cast<uint8_t>(b));
    for (uint8_t b : {0x87, 0xFA, 0xFB, 0xFC, 0xED, 0xEE}) order.push_back(b);
    return order;
}

// Zero until the first use fills it, without a pass to clear it first.
uint16_t reverse[0x10000];

}  // namespace

const uint16_t* cp932_pairs_by_code_point() {
    static const bool filled = [] {
        // From the last pair to the first, each written over by those that
        // come before it: the first of several pairs for a code point wins.
        const std::vector<uint8_t> leads = leads_by_preference();
        for (auto lead = leads.rbegin(); lead != leads.rend(); ++lead) {
            const uint16_t* row = Cp932DoubleByte + lead_index(*lead) * cp932_trail_count;
            for (int t = cp932_trail_count - 1; t >= 0; --t)
                if (row[t] != 0) reverse[row[t]] = static_cast<uint16_t>(((*lead << 8) | (0x40 + t)) + 1);
        }
        return true;
    }();
    (void)filled;
    return reverse;
}

int32_t cp932_to_unicode(uint16_t code) {
    if (code < 0x80) return code;
    if (code >= 0xA1 && code <= 0xDF) return 0xFF61 + (code - 0xA1);  // half-width katakana
    if (code < 0x100) return -1;
    uint8_t lead = static_cast<uint8_t>(code >> 8);
    uint8_t trail = static_cast<uint8_t>(code);
    if (!cp932_lead(lead) || trail < 0x40 || trail > 0xFC) return -1;
    uint16_t u = Cp932DoubleByte[lead_index(lead) * cp932_trail_count + (trail - 0x40)];
    return u != 0 ? u : -1;
}
