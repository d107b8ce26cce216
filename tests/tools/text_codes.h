// UTF-8 test text to and from the dictionaries' codes, through iconv.
#pragma once

#include <iconv.h>

#include <string>

namespace tool_test {

// Converts the whole string in one call. Failure comes back as a text in angle brackets, so a
// comparison in a test fails with the cause visible.
inline std::string iconv_text(const std::string& in, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
    // Room for growth: a half-width katakana is one byte in CP932 but three in UTF-8.
    std::string out(in.size() * 4 + 16, '\0');
    char* inp = const_cast<char*>(in.data());
    char* outp = &out[0];
    size_t in_left = in.size(), out_left = out.size();
    size_t r = iconv(cd, &inp, &in_left, &outp, &out_left);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return "<cannot convert>";
    // out_left counts the unused bytes, which are cut off here.
    out.resize(out.size() - out_left);
    return out;
}

inline std::string euc(const std::string& utf8) { return iconv_text(utf8, "UTF-8", "EUC-JP"); }
inline std::string to_sjis(const std::string& utf8) { return iconv_text(utf8, "UTF-8", "CP932"); }
inline std::string from_sjis(const std::string& s) { return iconv_text(s, "CP932", "UTF-8"); }

}  // namespace tool_test
