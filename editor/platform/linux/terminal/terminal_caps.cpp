// Terminal capabilities through the terminfo library (tinfo).
#include "platform/linux/terminal/terminal_caps.h"

#if MIBR_HAVE_TERMINAL

#include <curses.h>
#include <term.h>

#include <cstdint>
#include <vector>

namespace {

// Without the padding ("$<5>") that old terminals' entries ask for: the
// terminals that show the editor need none, and it is no part of the
// sequence itself.
std::string unpadded(const char* s) {
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = p + 2;
            while (*end && *end != '>') ++end;
            if (*end == '>') {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string cap(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return std::string();
    return unpadded(s);
}

// Each string filled in once per parameters it is used with where its
// format is not a plain one (below): tiparm interprets its format anew at
// each call.  The strings are short, so a miss costs a format compare
// besides the call.
struct FilledString {
    std::string format;
    int a = 0, b = 0;
    std::string result;
};
constexpr unsigned filled_room = 1024;
FilledString filled_strings[filled_room];

// The formats of cursor moves and scroll regions mostly use a few of
// terminfo's operators: parameters pushed (%p1, %p2), the first two
// incremented (%i), printed in decimal (%d), a percent sign (%%).  Such a
// format is read once into its pieces: runs of bytes as they stand and the
// parameters printed (with what %i added before they were pushed), so that
// filling it in, or only telling its size, is a few digits' work.
struct PlainPiece {
    bool literal;
    uint16_t from, size;  // a literal: the format's bytes from `from`
    uint8_t param;        // a parameter printed: 0 or 1, plus `added`
    uint8_t added;
};
struct PlainFormat {
    std::string format;
    bool plain = false;
    size_t literal = 0;  // the bytes that stand as they are
    std::vector<PlainPiece> pieces;
};

PlainFormat read_plainly(const std::string& format) {
    PlainFormat f;
    f.format = format;
    if (format.find('$') != std::string::npos) return f;
    int added[2] = {0, 0};
    PlainPiece stack[4];
    int depth = 0;
    auto literal = [&](size_t at) {
        if (!f.pieces.empty() && f.pieces.back().literal && f.pieces.back().from + f.pieces.back().size == at)
            ++f.pieces.back().size;
        else
            f.pieces.push_back({true, static_cast<uint16_t>(at), 1, 0, 0});
        ++f.literal;
    };
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            literal(i);
            continue;
        }
        if (++i == format.size()) return f;
        const char op = format[i];
        if (op == '%') {
            literal(i);
        } else if (op == 'i') {
            ++added[0];
            ++added[1];
        } else if (op == 'p' && i + 1 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2')) {
            if (depth == 4) return f;
            const int p = format[++i] - '1';
            stack[depth++] = {false, 0, 0, static_cast<uint8_t>(p), static_cast<uint8_t>(added[p])};
        } else if (op == 'd') {
            if (depth == 0) return f;
            f.pieces.push_back(stack[--depth]);
        } else {
            return f;
        }
    }
    f.plain = format.size() < 65536;
    return f;
}

// The format read, kept by its text (a terminal's entry has a handful).
const PlainFormat& plain_format(const std::string& format) {
    static std::vector<PlainFormat> read;
    for (const PlainFormat& f : read)
        if (f.format == format) return f;
    read.push_back(read_plainly(format));
    return read.back();
}

int digits(int v) {
    int n = 1;
    for (; v >= 10; v /= 10) ++n;
    return n;
}

// The plain format's parameters, all of them not negative; false when
// one is (tiparm then fills it in).
bool printable(const PlainFormat& f, int a, int b) {
    const int params[2] = {a, b};
    for (const PlainPiece& p : f.pieces)
        if (!p.literal && params[p.param] + p.added < 0) return false;
    return true;
}

void fill_plainly(const PlainFormat& f, int a, int b, std::string& out) {
    const int params[2] = {a, b};
    out.clear();
    for (const PlainPiece& p : f.pieces) {
        if (p.literal) {
            out.append(f.format, p.from, p.size);
            continue;
        }
        char buf[12];
        int n = 0;
        for (int x = params[p.param] + p.added; n == 0 || x > 0; x /= 10) buf[n++] = static_cast<char>('0' + x % 10);
        while (n > 0) out += buf[--n];
    }
}

std::string filled(const std::string& format, int a, int b = 0) {
    if (format.empty()) return std::string();
    const PlainFormat& plain = plain_format(format);
    if (plain.plain && printable(plain, a, b)) {
        std::string out;
        fill_plainly(plain, a, b, out);
        return out;
    }
    const unsigned slot = (static_cast<unsigned>(a) * 97u + static_cast<unsigned>(b) * 13u +
                           static_cast<unsigned char>(format.back()) * 7u + static_cast<unsigned>(format.size())) %
                          filled_room;
    FilledString& kept = filled_strings[slot];
    if (kept.a == a && kept.b == b && kept.format == format) return kept.result;
    kept.format = format;
    kept.a = a;
    kept.b = b;
    const char* s = tiparm(format.c_str(), a, b);
    kept.result = s ? unpadded(s) : std::string();
    return kept.result;
}

size_t filled_size(const std::string& format, int a, int b = 0) {
    if (format.empty()) return 0;
    const PlainFormat& plain = plain_format(format);
    if (!plain.plain || !printable(plain, a, b)) return filled(format, a, b).size();
    const int params[2] = {a, b};
    size_t size = plain.literal;
    for (const PlainPiece& p : plain.pieces)
        if (!p.literal) size += static_cast<size_t>(digits(params[p.param] + p.added));
    return size;
}

}  // namespace

std::string TerminalCaps::move_to(int row, int col) const { return filled(cup, row, col); }
std::string TerminalCaps::column(int col) const { return filled(hpa, col); }
std::string TerminalCaps::right(int n) const { return filled(cuf, n); }
std::string TerminalCaps::left(int n) const { return filled(cub, n); }
std::string TerminalCaps::down(int n) const { return filled(cud, n); }
std::string TerminalCaps::up(int n) const { return filled(cuu, n); }
std::string TerminalCaps::region(int top, int bottom) const { return filled(csr, top, bottom); }
size_t TerminalCaps::move_to_size(int row, int col) const { return filled_size(cup, row, col); }
size_t TerminalCaps::column_size(int col) const { return filled_size(hpa, col); }
size_t TerminalCaps::right_size(int n) const { return filled_size(cuf, n); }
size_t TerminalCaps::left_size(int n) const { return filled_size(cub, n); }
size_t TerminalCaps::down_size(int n) const { return filled_size(cud, n); }
size_t TerminalCaps::up_size(int n) const { return filled_size(cuu, n); }

namespace {

// Each entry read stays loaded (tiparm fills parameters in through the
// current one), once per name, to the very end: the list is never
// destroyed, so the entries that are not current stay reachable.
struct LoadedEntry {
    std::string name;
    TERMINAL* entry;
};
std::vector<LoadedEntry>& loaded = *new std::vector<LoadedEntry>;

}  // namespace

bool use_terminfo_entry(const char* term) {
    for (const LoadedEntry& e : loaded)
        if (e.name == term) {
            set_curterm(e.entry);
            return true;
        }
    int error = 0;
    if (setupterm(term, -1, &error) != OK) return false;
    loaded.push_back({term, cur_term});
    return true;
}

bool load_terminal_caps(const char* term, TerminalCaps& caps) {
    if (!use_terminfo_entry(term)) return false;
    TerminalCaps c;
    c.cup = cap("cup");
    c.hpa = cap("hpa");
    c.cuf = cap("cuf");
    c.cuf1 = cap("cuf1");
    c.cub = cap("cub");
    c.cud = cap("cud");
    c.cuu = cap("cuu");
    c.cub1 = cap("cub1");
    c.cud1 = cap("cud1");
    c.cuu1 = cap("cuu1");
    c.cr = cap("cr");
    c.csr = cap("csr");
    c.ind = cap("ind");
    c.ri = cap("ri");
    c.il1 = cap("il1");
    c.dl1 = cap("dl1");
    c.civis = cap("civis");
    c.cnorm = cap("cnorm");
    c.smcup = cap("smcup");
    c.rmcup = cap("rmcup");
    c.clear = cap("clear");
    c.sgr0 = cap("sgr0");
    c.bel = cap("bel");
    c.sc = cap("sc");
    c.rc = cap("rc");
    c.paste_on = cap("BE");
    c.paste_off = cap("BD");
    c.paste_start = cap("PS");
    c.paste_end = cap("PE");
    if (c.cup.empty()) return false;  // a terminal that cannot place its cursor cannot show the screen
    caps = c;
    return true;
}

#else  // built without the terminal front end

std::string TerminalCaps::move_to(int, int) const { return std::string(); }
std::string TerminalCaps::column(int) const { return std::string(); }
std::string TerminalCaps::right(int) const { return std::string(); }
std::string TerminalCaps::left(int) const { return std::string(); }
std::string TerminalCaps::down(int) const { return std::string(); }
std::string TerminalCaps::up(int) const { return std::string(); }
std::string TerminalCaps::region(int, int) const { return std::string(); }
size_t TerminalCaps::move_to_size(int, int) const { return 0; }
size_t TerminalCaps::column_size(int) const { return 0; }
size_t TerminalCaps::right_size(int) const { return 0; }
size_t TerminalCaps::left_size(int) const { return 0; }
size_t TerminalCaps::down_size(int) const { return 0; }
size_t TerminalCaps::up_size(int) const { return 0; }
bool load_terminal_caps(const char*, TerminalCaps&) { return false; }
bool use_terminfo_entry(const char*) { return false; }

#endif
