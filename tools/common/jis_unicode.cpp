/*
 * Asks two iconv converters, EUC-JP and CP932, for the code point of the same JIS code. The
 * constructor opens both and the destructor closes those that opened. candidates() re-encodes the
 * code for each one and collects the distinct results, with 0 standing for no mapping.
 */
#include "jis_unicode.h"

#include <iconv.h>

#include "jis_x0208.h"

namespace {

const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);

// Converts one double-byte character; returns 0 when iconv refuses it.
std::uint32_t convert(void* cd, unsigned char b1, unsigned char b2) {
    if (cd == no_converter) return 0;
    // Returns the converter to its initial state, so nothing from an earlier, perhaps refused,
    // character carries over.
    iconv(static_cast<iconv_t>(cd), nullptr, nullptr, nullptr, nullptr);
    char in[2] = {static_cast<char>(b1), static_cast<char>(b2)};
    unsigned char out[8] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t in_left = 2, out_left = sizeof out;
    if (iconv(static_cast<iconv_t>(cd), &inp, &in_left, &outp, &out_left) == static_cast<size_t>(-1)) return 0;
    if (in_left != 0 || sizeof out - out_left != 4) return 0;   // exactly one code point
    // Joins the UTF-32LE bytes low byte first, whatever the host's byte order: 42 30 00 00 gives
    // U+3042.
    return std::uint32_t(out[0]) | std::uint32_t(out[1]) << 8 | std::uint32_t(out[2]) << 16 |
           std::uint32_t(out[3]) << 24;
}

}  // namespace

JisToUnicode::JisToUnicode()
    : euc_(iconv_open("UTF-32LE", "EUC-JP")), cp932_(iconv_open("UTF-32LE", "CP932")) {}

JisToUnicode::~JisToUnicode() {
    if (euc_ != no_converter) iconv_close(static_cast<iconv_t>(euc_));
    if (cp932_ != no_converter) iconv_close(static_cast<iconv_t>(cp932_));
}

bool JisToUnicode::ok() const { return euc_ != no_converter && cp932_ != no_converter; }

std::vector<std::uint32_t> JisToUnicode::candidates(std::uint16_t jis_code) {
    std::vector<std::uint32_t> result;
    // EUC-JP is the JIS code with the top bit of both bytes set: 2422h becomes A4A2h.
    std::uint32_t u = convert(euc_, static_cast<unsigned char>((jis_code >> 8) | 0x80),
                              static_cast<unsigned char>((jis_code & 0xff) | 0x80));
    if (u) result.push_back(u);
    std::uint16_t s = jis::jis_to_sjis(jis_code);
    std::uint32_t w = convert(cp932_, static_cast<unsigned char>(s >> 8), static_cast<unsigned char>(s & 0xff));
    if (w && w != u) result.push_back(w);
    return result;
}
