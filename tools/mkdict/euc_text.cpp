/*
 * Turns EUC-JP bytes into Shift-JIS in a single loop shared by candidates and readings, which
 * differ only in the test they pass in for single bytes. The first refused character ends the
 * conversion, and sjis then holds just the part before it.
 */
#include "euc_text.h"

#include "jis_x0208.h"

namespace dict {

namespace {

// Converts EUC-JP to Shift-JIS.  allow_ascii decides which single bytes may
// pass; the caller checks their places.
template <typename AllowAscii>
TextResult convert(const std::string& euc, std::string& sjis, AllowAscii allow_ascii) {
    sjis.clear();
    for (std::size_t i = 0; i < euc.size(); ++i) {
        unsigned b = static_cast<unsigned char>(euc[i]);
        if (b < 0x80) {
            if (!allow_ascii(b, i)) return TextResult::not_allowed;
            sjis += static_cast<char>(b);
            continue;
        }
        if (b == 0x8e || b == 0x8f) return TextResult::not_drawable;   // half-width kana, JIS X 0212
        if (b < 0xa1 || b > 0xfe || i + 1 >= euc.size()) return TextResult::not_allowed;
        unsigned b2 = static_cast<unsigned char>(euc[i + 1]);
        if (b2 < 0xa1 || b2 > 0xfe) return TextResult::not_allowed;
        // Clearing the top bits gives the JIS code: A4h A2h becomes 2422h, which is written out as
        // 82h A0h.
        std::uint16_t code = static_cast<std::uint16_t>((b & 0x7f) << 8 | (b2 & 0x7f));
        if (!jis::is_drawable(code)) return TextResult::not_drawable;
        std::uint16_t s = jis::jis_to_sjis(code);
        sjis += static_cast<char>(s >> 8);
        sjis += static_cast<char>(s & 0xff);
        ++i;
    }
    return TextResult::ok;
}

}  // namespace

TextResult candidate_to_sjis(const std::string& euc, std::string& sjis) {
    return convert(euc, sjis, [](unsigned b, std::size_t) { return b > 0x20 && b < 0x7f && b != '/'; });
}

TextResult reading_to_sjis(const std::string& euc, std::string& sjis) {
    // For an empty reading last wraps round to the largest size_t, but the loop then has no byte
    // to test.
    std::size_t last = euc.size() - 1;
    return convert(euc, sjis, [&](unsigned b, std::size_t i) { return i == last && i > 0 && b >= 'a' && b <= 'z'; });
}

}  // namespace dict
