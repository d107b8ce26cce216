// Terminal capabilities through the terminfo library (tinfo).
#include "platform/linux/terminal/terminal_caps.h"

#if MIBR_HAVE_TERMINAL

#include <curses.h>
#include <term.h>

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

// Each string filled in once per parameters it is used with: a painter
// weighs several moves for every cell it writes, and tiparm interprets its
// format anew at each call.  The strings are short, so a miss costs a
// format compare besides the call.
struct FilledString {
    std::string format;
    int a = 0, b = 0;
    std::string result;
};
constexpr unsigned filled_room = 1024;
FilledString filled_strings[filled_room];

// The formats of cursor moves and scroll regions mostly use a few of
// terminfo's operators: parameters pushed (%p1, %p2), the first two
// incremented (%i), printed in decimal (%d), a percent sign (%%).  Those are
// filled in here; false for a format with anything else (tiparm's).
bool filled_plainly(const std::string& format, int a, int b, std::string& out) {
    int params[2] = {a, b};
    int stack[4];
    int depth = 0;
    out.clear();
    for (size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        if (ch != '%') {
            out += ch;
            continue;
        }
        if (++i == format.size()) return false;
        const char op = format[i];
        if (op == '%') {
            out += '%';
        } else if (op == 'i') {
            ++params[0];
            ++params[1];
        } else if (op == 'p' && i + 1 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2')) {
            if (depth == 4) return false;
            stack[depth++] = params[format[++i] - '1'];
        } else if (op == 'd') {
            if (depth == 0) return false;
            const int v = stack[--depth];
            if (v < 0) return false;
            char digits[12];
            int n = 0;
            for (int x = v; n == 0 || x > 0; x /= 10) digits[n++] = static_cast<char>('0' + x % 10);
            while (n > 0) out += digits[--n];
        } else {
            return false;
        }
    }
    return true;
}

std::string filled(const std::string& format, int a, int b = 0) {
    if (format.empty()) return std::string();
    const unsigned slot = (static_cast<unsigned>(a) * 97u + static_cast<unsigned>(b) * 13u +
                           static_cast<unsigned char>(format.back()) * 7u + static_cast<unsigned>(format.size())) %
                          filled_room;
    FilledString& kept = filled_strings[slot];
    if (kept.a == a && kept.b == b && kept.format == format) return kept.result;
    kept.format = format;
    kept.a = a;
    kept.b = b;
    if (format.find('$') == std::string::npos && filled_plainly(format, a, b, kept.result)) return kept.result;
    const char* s = tiparm(format.c_str(), a, b);
    kept.result = s ? unpadded(s) : std::string();
    return kept.result;
}

}  // namespace

std::string TerminalCaps::move_to(int row, int col) const { return filled(cup, row, col); }
std::string TerminalCaps::column(int col) const { return filled(hpa, col); }
std::string TerminalCaps::right(int n) const { return filled(cuf, n); }
std::string TerminalCaps::left(int n) const { return filled(cub, n); }
std::string TerminalCaps::down(int n) const { return filled(cud, n); }
std::string TerminalCaps::up(int n) const { return filled(cuu, n); }
std::string TerminalCaps::region(int top, int bottom) const { return filled(csr, top, bottom); }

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
bool load_terminal_caps(const char*, TerminalCaps&) { return false; }
bool use_terminfo_entry(const char*) { return false; }

#endif
