// mkreadings [KANJIDIC] OUT: writes the kanji reading table the web page
// tells kanji apart with: one line per kanji of KANJIDIC (EUC-JP, JIS X
// 0208), "kanji TAB on-reading TAB kun-reading" in UTF-8, either reading
// empty when the kanji has none.  Only the first on and the first kun
// reading are kept (a kun reading without the okurigana dot, a whole word
// preferred to a prefix or suffix), which is enough to tell apart the kanji
// of a candidate read out; names' readings, meanings and codes are left out.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "write_whole.h"

namespace {

const char* const default_kanjidic = "/usr/share/edict/kanjidic";
const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);

// The first code point of UTF-8 text s (0 for none).
uint32_t first_code_point(const std::string& s) {
    if (s.empty()) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    if (p[0] < 0x80) return p[0];
    if ((p[0] & 0xE0) == 0xC0 && s.size() >= 2) return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    if ((p[0] & 0xF0) == 0xE0 && s.size() >= 3) return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    return 0;
}

bool is_katakana(uint32_t u) { return u >= 0x30A1 && u <= 0x30FA; }
bool is_hiragana(uint32_t u) { return u >= 0x3041 && u <= 0x3096; }

std::string without(const std::string& s, char c) {
    std::string out;
    for (char x : s)
        if (x != c) out += x;
    return out;
}

// One line of KANJIDIC in UTF-8 as a table line; empty for a comment.
std::string table_line(const std::string& line) {
    if (line.empty() || line[0] == '#') return std::string();
    std::vector<std::string> fields;
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        if (end > at) fields.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    if (fields.size() < 2) return std::string();
    std::string on, kun, affix_kun;
    for (size_t i = 1; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        // T1, T2: the readings of names follow; { begins the meanings.
        if (f[0] == '{' || (f[0] == 'T' && f.size() == 2)) break;
        std::string bare = without(f, '-');
        uint32_t u = first_code_point(bare);
        if (is_katakana(u) && on.empty()) on = bare;
        if (is_hiragana(u)) {
            std::string word = without(bare, '.');
            if (f.find('-') != std::string::npos) {
                if (affix_kun.empty()) affix_kun = word;
            } else if (kun.empty()) {
                kun = word;
            }
        }
    }
    if (kun.empty()) kun = affix_kun;
    return fields[0] + "\t" + on + "\t" + kun + "\n";
}

std::string to_utf8(iconv_t cd, const std::string& euc) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out(euc.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(euc.data());
    char* o = &out[0];
    size_t in_left = euc.size(), out_left = out.size();
    if (iconv(cd, &in, &in_left, &o, &out_left) == static_cast<size_t>(-1)) return std::string();
    out.resize(out.size() - out_left);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: mkreadings [KANJIDIC] OUT\n");
        return 2;
    }
    const char* source = argc == 3 ? argv[1] : default_kanjidic;
    const char* target = argv[argc - 1];
    std::FILE* f = std::fopen(source, "rb");
    if (!f) {
        std::fprintf(stderr, "mkreadings: cannot open %s (Debian's kanjidic package installs it)\n", source);
        return 1;
    }
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    if (cd == no_converter) {
        std::fprintf(stderr, "mkreadings: iconv has no EUC-JP\n");
        std::fclose(f);
        return 1;
    }
    std::string table, line;
    int kanji = 0, unreadable = 0;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        std::string utf8 = to_utf8(cd, line);
        line.clear();
        if (utf8.empty()) {
            ++unreadable;
            continue;
        }
        std::string out = table_line(utf8);
        if (out.empty()) continue;
        table += out;
        ++kanji;
    }
    iconv_close(cd);
    std::fclose(f);
    // A KANJIDIC of the JIS X 0208 kanji has 6355; far fewer means the
    // wrong file.
    if (kanji < 6000 || unreadable > 0) {
        std::fprintf(stderr, "mkreadings: %s gave %d kanji and %d unreadable lines\n", source, kanji, unreadable);
        return 1;
    }
    if (!write_whole(target, table.data(), table.size())) {
        std::fprintf(stderr, "mkreadings: cannot write %s\n", target);
        return 1;
    }
    return 0;
}
