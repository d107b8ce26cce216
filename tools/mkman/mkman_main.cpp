// mkman: writes a manual page from the user manual in Markdown
// (docs/manual.md), so that `man mibr` says what the manual says.  It knows
// the Markdown the manual is written in: "## " and "### " headings,
// paragraphs, "- " and "1. " lists, tables, code blocks (indented by four
// or fenced), `code`, **bold**, [links](...) and pictures, which it leaves
// out.  Tables become tagged paragraphs, one a row, so that they fit any
// width.  Characters a device cannot show (Japanese under LANG=C, where man
// uses the ASCII device) are drawn as "?", and a code block of Japanese is
// left out there with a word of where to read it, so that troff has nothing
// to warn about.
//   mkman IN.md OUT.1 TITLE SECTION FOOTER NAME-LINE
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::set<unsigned> wide_chars;  // every character beyond ASCII the page holds

bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

bool has_non_ascii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

// Notes the characters beyond ASCII, so that the page can say how to draw
// them where the device has none.
void note_chars(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        unsigned cp = c & (n == 4 ? 0x07 : n == 3 ? 0x0F : 0x1F);
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        wide_chars.insert(cp);
        i += n;
    }
}

// Text as troff takes it, outside requests: backslashes escaped, every
// hyphen a minus (options are copied from man pages), a line that would
// start with a control character guarded.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// The inline marks of one paragraph's text.
std::string inline_text(const std::string& s) {
    std::string out;
    size_t i = 0;
    auto plain = [&](const std::string& t) { out += escape(t); };
    while (i < s.size()) {
        if (s[i] == '`') {
            // A code span opens and closes with the same run of backticks
            // (``a ` b``), its content without one space on either side.
            size_t run = s.find_first_not_of('`', i);
            if (run == std::string::npos) run = s.size();
            const std::string ticks = s.substr(i, run - i);
            size_t end = s.find(ticks, run);
            if (end != std::string::npos) {
                std::string code = s.substr(run, end - run);
                if (ticks.size() > 1 && code.size() >= 2 && code.front() == ' ' && code.back() == ' ')
                    code = code.substr(1, code.size() - 2);
                out += "\\fB" + escape(code) + "\\fR";
                i = end + ticks.size();
                continue;
            }
        }
        if (s.compare(i, 2, "**") == 0) {
            size_t end = s.find("**", i + 2);
            if (end != std::string::npos) {
                out += "\\fB" + inline_text(s.substr(i + 2, end - i - 2)) + "\\fR";
                i = end + 2;
                continue;
            }
        }
        if (s[i] == '!' && i + 1 < s.size() && s[i + 1] == '[') {
            size_t close = s.find("](", i);
            size_t end = close == std::string::npos ? close : s.find(')', close);
            if (end != std::string::npos) {
                i = end + 1;
                continue;
            }
        }
        if (s[i] == '[') {
            size_t close = s.find("](", i);
            size_t end = close == std::string::npos ? close : s.find(')', close);
            if (end != std::string::npos) {
                out += inline_text(s.substr(i + 1, close - i - 1));
                const std::string target = s.substr(close + 2, end - close - 2);
                if (starts(target, "http")) out += " <" + escape(target) + ">";
                i = end + 1;
                continue;
            }
        }
        size_t next = s.find_first_of("`*![", i + 1);
        if (next == std::string::npos) next = s.size();
        plain(s.substr(i, next - i));
        i = next;
    }
    return out;
}

// Writes text as filled lines, each sentence start kept off column 0's
// control characters by escape().
void text_lines(std::ostream& out, const std::string& text) { out << inline_text(text) << "\n"; }

std::vector<std::string> cells_of(const std::string& row) {
    std::vector<std::string> cells;
    std::string r = trim(row);
    if (starts(r, "|")) r = r.substr(1);
    if (!r.empty() && r.back() == '|') r.pop_back();
    std::string cell;
    bool in_code = false;
    for (char c : r) {
        if (c == '`') in_code = !in_code;
        if (c == '|' && !in_code) {
            cells.push_back(trim(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(trim(cell));
    return cells;
}

bool is_rule(const std::string& row) { return row.find_first_not_of("|-: ") == std::string::npos; }

void table(std::ostream& out, const std::vector<std::string>& rows) {
    std::vector<std::string> head = cells_of(rows[0]);
    for (size_t r = 1; r < rows.size(); ++r) {
        if (is_rule(rows[r])) continue;
        std::vector<std::string> cells = cells_of(rows[r]);
        out << ".TP 4\n" << (cells[0].empty() ? "\\&" : inline_text(cells[0])) << "\n";
        std::string rest;
        for (size_t c = 1; c < cells.size(); ++c) {
            if (cells[c].empty()) continue;
            if (!rest.empty()) rest += "; ";
            rest += (head.size() > 2 && c < head.size() ? head[c] + ": " : "") + cells[c];
        }
        out << (rest.empty() ? "\\&" : inline_text(rest)) << "\n";
    }
}

void code_block(std::ostream& out, const std::vector<std::string>& lines) {
    bool japanese = false;
    for (const std::string& l : lines) japanese = japanese || has_non_ascii(l);
    if (japanese) out << ".ie '\\*[.T]'utf8' \\{\\\n";
    out << ".PP\n.RS 4\n.nf\n";
    for (const std::string& l : lines) out << (l.empty() ? "" : escape(l)) << "\n";
    out << ".fi\n.RE\n";
    if (japanese)
        out << ".\\}\n.el \\{\\\n.PP\n.RS 4\n(An example in Japanese: see it with a UTF-8 locale, LANG=C.UTF-8.)\n.RE\n.\\}\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: mkman IN.md OUT.1 TITLE SECTION FOOTER NAME-LINE\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "mkman: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::string> md;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        note_chars(line);
        md.push_back(line);
    }

    std::ostringstream body;
    std::string paragraph;
    bool in_list = false;
    bool after_heading = true;  // a heading needs no paragraph break of its own
    bool described = false;     // the text before the first section is the description
    auto flush = [&]() {
        if (!paragraph.empty()) {
            text_lines(body, paragraph);
            after_heading = false;
        }
        paragraph.clear();
    };
    auto new_paragraph = [&]() {
        if (!after_heading) body << ".PP\n";
    };
    for (size_t i = 0; i < md.size(); ++i) {
        const std::string& line = md[i];
        if (starts(line, "# ")) continue;  // the page's own title is .TH's
        if (!described && !trim(line).empty()) {
            described = true;
            if (!starts(line, "## ")) body << ".SH DESCRIPTION\n";
        }
        if (starts(line, "## ") || starts(line, "### ")) {
            flush();
            in_list = false;
            const bool section = starts(line, "## ");
            std::string title = trim(line.substr(section ? 3 : 4));
            if (section)
                for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            body << (section ? ".SH " : ".SS ") << "\"" << inline_text(title) << "\"\n";
            after_heading = true;
            continue;
        }
        if (starts(line, "```")) {
            flush();
            std::vector<std::string> code;
            for (++i; i < md.size() && !starts(md[i], "```"); ++i) code.push_back(md[i]);
            code_block(body, code);
            in_list = false;
            after_heading = false;
            continue;
        }
        if (starts(line, "    ") && paragraph.empty() && !in_list) {
            std::vector<std::string> code;
            for (; i < md.size() && (starts(md[i], "    ") || md[i].empty()); ++i) code.push_back(md[i].substr(md[i].empty() ? 0 : 4));
            while (!code.empty() && code.back().empty()) code.pop_back();
            --i;
            code_block(body, code);
            after_heading = false;
            continue;
        }
        if (starts(trim(line), "|") && paragraph.empty()) {
            std::vector<std::string> rows;
            for (; i < md.size() && starts(trim(md[i]), "|"); ++i) rows.push_back(md[i]);
            --i;
            table(body, rows);
            in_list = false;
            after_heading = false;
            body << ".PP\n";
            continue;
        }
        if (trim(line).empty()) {
            flush();
            if (in_list) {
                // A list ends at a blank line unless it goes on after it.
                size_t next = i + 1;
                if (next >= md.size() || !(starts(md[next], "- ") || starts(md[next], "  "))) {
                    in_list = false;
                    new_paragraph();
                }
            } else {
                new_paragraph();
            }
            continue;
        }
        if (starts(line, "- ")) {
            flush();
            body << ".IP \\(bu 2\n";
            after_heading = false;
            paragraph = line.substr(2);
            in_list = true;
            continue;
        }
        size_t digits = line.find_first_not_of("0123456789");
        if (digits > 0 && digits != std::string::npos && line.compare(digits, 2, ". ") == 0) {
            flush();
            body << ".IP " << line.substr(0, digits) << ". 4\n";
            after_heading = false;
            paragraph = line.substr(digits + 2);
            in_list = true;
            continue;
        }
        paragraph += (paragraph.empty() ? "" : " ") + trim(line);
    }
    flush();

    std::ofstream out(argv[2]);
    out << ".\\\" Written by mkman from " << argv[1] << "; edit that, not this.\n";
    out << ".TH " << argv[3] << " " << argv[4] << " \"\" \"" << argv[5] << "\" \"User Commands\"\n";
    // Where the device lacks a character (the ASCII one man takes under
    // LANG=C), it is drawn as "?" rather than dropped with a warning.
    for (unsigned cp : wide_chars) {
        char name[16];
        std::snprintf(name, sizeof name, "\\[u%04X]", cp);
        out << ".if !c " << name << " .fchar " << name << " ?\n";
    }
    out << ".nh\n.ad l\n.SH NAME\n" << escape(argv[6]) << "\n";
    out << body.str();
    out.close();
    if (!out) {
        std::fprintf(stderr, "mkman: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
