// Shift-JIS (CP932) <-> UTF-8 through the host's iconv.
#include "support/harness.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>

namespace {

// Runs a whole text through iconv in pieces of up to 256 output bytes; sjis and utf8 differ only
// in the order of the encoding names. A failed open or a stopped conversion is recorded as a test
// failure, and what was converted so far is returned.
std::string convert(const std::string& in, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv cannot convert " << from << " to " << to;
        return std::string();
    }
    std::string out;
    char buf[256];
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    while (src_left > 0) {
        char* dst = buf;
        size_t dst_left = sizeof buf;
        size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(buf, dst - buf);
        // E2BIG only means buf is full: src and src_left have advanced, so the next turn carries
        // on.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ADD_FAILURE() << "iconv " << from << " -> " << to << " stopped at byte "
                          << (in.size() - src_left) << " of the text";
            break;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string sjis(const std::string& utf8_text) { return convert(utf8_text, "CP932", "UTF-8"); }

std::string utf8(const std::string& sjis_bytes) { return convert(sjis_bytes, "UTF-8", "CP932"); }
