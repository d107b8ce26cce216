// JIS X 0208 codes to Unicode through the C library's iconv.
#pragma once

#include <cstdint>
#include <vector>

// The Unicode code points a JIS code may be drawn as, best first: the
// EUC-JP mapping, then the Windows (CP932) one where it differs (for
// example U+301C and U+FF5E for 2141h).  Empty when iconv knows neither.
class JisToUnicode {
public:
    JisToUnicode();
    ~JisToUnicode();
    JisToUnicode(const JisToUnicode&) = delete;
    JisToUnicode& operator=(const JisToUnicode&) = delete;

    bool ok() const;   // both converters opened
    std::vector<std::uint32_t> candidates(std::uint16_t jis_code);

private:
    void* euc_;   // iconv_t
    void* cp932_;
};
