// The host's line, and the host's messages it shows.
#include "platform/screen/host_line.h"

#include "platform/encoding/utf8.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

const char ellipsis[] = "\xE2\x80\xA6";  // …

int char_columns(uint32_t c) { return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2; }

// The bytes of the character at p (left > 0) and its columns; a byte that
// is not UTF-8 takes two, as the terminal's replacement mark may.
size_t next_char(const uint8_t* p, size_t left, int* columns) {
    Utf8Char c = decode_utf8(p, left);
    *columns = c.length ? char_columns(c.code_point) : 2;
    return c.length ? c.length : 1;
}

// The characters of s that fit into columns, with "…" at the end when some
// had to go.
std::string shortened(const std::string& s, int columns) {
    if (text_columns(s) <= columns) return s;
    const int room = columns - 2;  // "…" may take two columns
    std::string out;
    int used = 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(s.data());
    size_t left = s.size();
    while (left > 0) {
        int w;
        const size_t n = next_char(p, left, &w);
        if (used + w > room) break;
        out.append(reinterpret_cast<const char*>(p), n);
        used += w;
        p += n;
        left -= n;
    }
    return room >= 0 ? out + ellipsis : std::string();
}

std::string message;
bool message_was_shown = false;
std::vector<std::string> start_messages;  // waiting, each for the line to be free
std::string cut_message;  // the last message of a paste cut short, and its count
int cut_count = 0;
bool bell_wanted = false;
bool saved = false;
int saved_hour = 0, saved_minute = 0;

}  // namespace

int text_columns(const std::string& s) {
    int columns = 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(s.data());
    size_t left = s.size();
    while (left > 0) {
        if (*p < 0x80) {  // ASCII, the most of the line: one column
            ++columns;
            ++p;
            --left;
            continue;
        }
        int w;
        const size_t n = next_char(p, left, &w);
        columns += w;
        p += n;
        left -= n;
    }
    return columns;
}

std::string describe_document_form(const DocumentForm& form) {
    std::string s = form.utf8 ? (form.byte_order_mark ? "UTF-8 BOM" : "UTF-8") : "Shift-JIS";
    return s + (form.lf_line_ends ? " LF" : " CR LF");
}

namespace {

// The mode fields, in words, or (compact) in the fewest columns.
std::string mode_fields(const HostLineFacts& f, bool compact) {
    const char* gap = compact ? " " : "  ";
    std::string s = describe_document_form(f.form);
    if (compact) s = f.form.utf8 ? (f.form.byte_order_mark ? "UTF8 BOM" : "UTF-8") : "SJIS";
    if (compact) s += f.form.lf_line_ends ? " LF" : " CRLF";
    if (f.modified) {
        s += gap + std::string("modified");
    } else if (f.saved) {
        char at[24];
        std::snprintf(at, sizeof at, "%ssaved %02d:%02d", gap, f.saved_hour % 100, f.saved_minute % 100);
        s += at;
    }
    s += gap + std::string(f.kana ? "kana" : "direct");
    s += gap + std::string(f.learning ? (compact ? "learn on" : "learning on") : (compact ? "learn off" : "learning off"));
    return s;
}

}  // namespace

namespace {

// The name and rest, at most columns wide: the name keeps at least a few
// columns; the rest gives way first.
std::string name_and_rest(const std::string& name, const std::string& rest, int columns) {
    if (name.empty()) return shortened(rest, columns);
    const int name_columns = text_columns(name);
    const int name_room = columns - 2 - text_columns(rest);
    const int least = 10;
    if (name_room >= name_columns) return name + "  " + rest;
    if (name_room >= least) return shortened(name, name_room) + "  " + rest;
    std::string short_name = shortened(name, least);
    return short_name + "  " + shortened(rest, columns - 2 - text_columns(short_name));
}

std::string joined(const std::string& name, const std::string& rest) {
    return name.empty() ? rest : name + "  " + rest;
}

// The help's title, and its rows in English after it for a line that
// shows them too.
std::string help_text(const HostLineFacts& f) {
    return f.help_inline ? help_guide_title + std::string(": ") + help_in_one_line(f.keys) : help_guide_title;
}

}  // namespace

std::string shortened_to_columns(const std::string& s, int columns) { return shortened(s, columns); }

namespace {

bool same_form(const DocumentForm& a, const DocumentForm& b) {
    if (a.utf8 != b.utf8 || a.byte_order_mark != b.byte_order_mark || a.lf_line_ends != b.lf_line_ends) return false;
    for (int i = 0; i < variant_pair_count; ++i)
        if (a.other_form[i] != b.other_form[i] || a.both_forms[i] != b.both_forms[i]) return false;
    return true;
}

bool same_facts(const HostLineFacts& a, const HostLineFacts& b) {
    return a.name == b.name && same_form(a.form, b.form) && a.modified == b.modified && a.saved == b.saved &&
           a.saved_hour == b.saved_hour && a.saved_minute == b.saved_minute && a.kana == b.kana &&
           a.learning == b.learning && a.message == b.message && a.keys == b.keys && a.help == b.help &&
           a.help_inline == b.help_inline;
}

std::string formatted(const HostLineFacts& f, int columns);

}  // namespace

// The line is asked for at every key and its facts seldom change: the
// last one is kept.
std::string format_host_line(const HostLineFacts& f, int columns) {
    static HostLineFacts last_facts;
    static int last_columns = -1;
    static std::string last_line;
    if (columns == last_columns && same_facts(f, last_facts)) return last_line;
    last_line = formatted(f, columns);
    last_facts = f;
    last_columns = columns;
    return last_line;
}

namespace {

std::string formatted(const HostLineFacts& f, int columns) {
    std::vector<std::string> rests;
    if (!f.message.empty())
        rests = {f.message};
    else if (f.help)
        rests = {help_text(f)};
    else
        rests = {mode_fields(f, false), mode_fields(f, true)};
    // The key names, as fully as there is room for them, with the mode
    // fields in words where that still leaves room; a message (the hint
    // among them) stands alone.
    if (f.message.empty() && !f.help) {
        std::string best_line, best_keys;
        for (const std::string& rest : rests) {
            const std::string line = joined(f.name, rest);
            const std::string keys = key_guide(f.keys, columns - text_columns(line) - 2);
            if (!keys.empty() && text_columns(keys) > text_columns(best_keys)) best_line = line, best_keys = keys;
        }
        if (!best_keys.empty()) return best_line + "  " + best_keys;
    }
    std::string rest = rests[0];
    if (rests.size() > 1 && text_columns(joined(f.name, rest)) > columns) rest = rests[1];
    return name_and_rest(f.name, rest, columns);
}

}  // namespace

void host_message(const std::string& utf8, bool with_bell) {
    message = utf8;
    message_was_shown = false;
    if (with_bell) bell_wanted = true;
}

void host_text_left_out(int count, uint32_t first) {
    if (count <= 0) return;
    std::string named;
    if (first >= 0x20 && first != 0x7F && !(first >= 0x80 && first <= 0x9F) && first != 0xFFFD) {
        append_utf8(named, first);
        named += " ";
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(first));
    named += named.empty() ? std::string(code) : "(" + std::string(code) + ")";
    if (count == 1) {
        host_message("Not typed: " + named + " has no Shift-JIS form", true);
    } else {
        char more[48];
        std::snprintf(more, sizeof more, " and %d more have no Shift-JIS form", count - 1);
        host_message("Not typed: " + named + more, true);
    }
}

void host_paste_cut(int count) {
    if (count <= 0) return;
    // One paste cut short in steps (the character refused at the limit,
    // then the rest) is one message until it is shown.
    if (message == cut_message && !message_was_shown) count += cut_count;
    char line[96];
    std::snprintf(line, sizeof line, "Paste stopped: %d character%s left out", count, count == 1 ? "" : "s");
    host_message(line, false);
    cut_message = message;
    cut_count = count;
}

void host_start_message(const std::string& utf8, bool first) {
    if (message.empty()) {
        host_message(utf8, false);
    } else if (first) {
        start_messages.insert(start_messages.begin(), message);
        host_message(utf8, false);
    } else {
        start_messages.push_back(utf8);
    }
}

const std::string& host_current_message() {
    // A start message waiting takes the line once it is free.
    if (message.empty() && !start_messages.empty()) {
        host_message(start_messages.front(), false);
        start_messages.erase(start_messages.begin());
    }
    return message;
}

void host_message_shown() { message_was_shown = !message.empty(); }

void host_key_typed() {
    if (!message_was_shown) return;
    message.clear();
    message_was_shown = false;
}

bool host_take_bell() {
    bool ring = bell_wanted;
    bell_wanted = false;
    return ring;
}

void host_document_saved() {
    std::time_t now = std::time(nullptr);
    std::tm local;
    if (!localtime_r(&now, &local)) return;
    saved = true;
    saved_hour = local.tm_hour;
    saved_minute = local.tm_min;
}

bool host_last_save(int* hour, int* minute) {
    if (saved) *hour = saved_hour, *minute = saved_minute;
    return saved;
}
