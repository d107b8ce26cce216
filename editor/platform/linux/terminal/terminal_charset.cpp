#include "platform/linux/terminal/terminal_charset.h"

#include "platform/encoding/utf8.h"

#include <errno.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {

const iconv_t no_iconv = reinterpret_cast<iconv_t>(-1);

// Lower case without "-" and "_": "EUC-JP", "eucJP" and "euc_jp" alike.
std::string plain_name(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '-' && c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// iconv's names for each set, the first it has: the Microsoft forms take
// both code points of each look-alike pair (～ and 〜) and NEC's row 13,
// as the editor's own Shift-JIS does.
const char* const euc_jp_names[] = {"EUC-JP-MS", "EUC-JP"};
const char* const shift_jis_names[] = {"CP932", "SHIFT_JIS"};

}  // namespace

std::string locale_character_set() {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(variable);
        if (v && *v) {
            name = v;
            break;
        }
    }
    if (!name) return std::string();
    // The editor runs in the C locale: the character locale is taken for
    // the question only and given back at once.
    const char* now = std::setlocale(LC_CTYPE, nullptr);
    const std::string before = now ? now : "C";
    std::string set;
    if (std::setlocale(LC_CTYPE, name)) {
        set = nl_langinfo(CODESET);
        std::setlocale(LC_CTYPE, before.c_str());
    } else if (const char* dot = std::strchr(name, '.')) {
        set.assign(dot + 1, std::strcspn(dot + 1, "@"));
    } else {
        // "C", "POSIX" and the like: ASCII.
        set = "ANSI_X3.4-1968";
    }
    return set;
}

TerminalEncoding terminal_encoding_for(const std::string& character_set, bool* assumed) {
    const std::string n = plain_name(character_set);
    *assumed = false;
    if (n == "eucjp" || n == "eucjpms" || n == "ujis") return TerminalEncoding::euc_jp;
    if (n == "shiftjis" || n == "sjis" || n == "cp932" || n == "windows31j" || n == "mskanji")
        return TerminalEncoding::shift_jis;
    *assumed = !character_set.empty() && n != "utf8";
    return TerminalEncoding::utf8;
}

TerminalCharset::~TerminalCharset() {
    if (to_ != no_iconv) iconv_close(to_);
    if (from_ != no_iconv) iconv_close(from_);
}

bool TerminalCharset::use(TerminalEncoding encoding) {
    if (encoding == TerminalEncoding::utf8) return true;
    const auto& names = encoding == TerminalEncoding::euc_jp ? euc_jp_names : shift_jis_names;
    for (const char* name : names) {
        iconv_t to = iconv_open(name, "UTF-8");
        iconv_t from = iconv_open("UTF-8", name);
        if (to != no_iconv && from != no_iconv) {
            to_ = to;
            from_ = from;
            return true;
        }
        if (to != no_iconv) iconv_close(to);
        if (from != no_iconv) iconv_close(from);
    }
    return false;
}

std::string TerminalCharset::out(const std::string& utf8) {
    if (to_ == no_iconv) return utf8;
    std::string result;
    char buf[1024];
    char* in = const_cast<char*>(utf8.data());
    size_t left = utf8.size();
    while (left > 0) {
        char* o = buf;
        size_t room = sizeof buf;
        const size_t r = iconv(to_, &in, &left, &o, &room);
        result.append(buf, static_cast<size_t>(o - buf));
        if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // A character the set lacks (or a byte that is no UTF-8): a mark
        // as wide as the host's line counts it (text_columns).
        const Utf8Char c = decode_utf8(reinterpret_cast<const uint8_t*>(in), left);
        const size_t skip = c.length ? c.length : 1;
        const bool narrow = c.length && (c.code_point < 0x80 || (c.code_point >= 0xFF61 && c.code_point <= 0xFF9F));
        result += narrow ? std::string("?") : out("\xE3\x80\x93");  // 〓
        in += skip;
        left -= skip;
    }
    return result;
}

void TerminalCharset::in(const char* bytes, size_t n, std::string& utf8) {
    if (from_ == no_iconv) {
        utf8.append(bytes, n);
        return;
    }
    std::string data = held_;
    held_.clear();
    data.append(bytes, n);
    char buf[1024];
    char* in = &data[0];
    size_t left = data.size();
    while (left > 0) {
        char* o = buf;
        size_t room = sizeof buf;
        const size_t r = iconv(from_, &in, &left, &o, &room);
        utf8.append(buf, static_cast<size_t>(o - buf));
        if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
        if (errno == EINVAL) {
            // Cut off: the rest comes with the next read.
            held_.assign(in, left);
            return;
        }
        utf8 += "\xEF\xBF\xBD";  // U+FFFD
        ++in;
        --left;
    }
}
