/*
 * Decodes a dictionary's index and walks its text, gathering findings as problems, which fail the
 * check, or notes, which don't. Control runs from the outside in: records are decoded first,
 * neighbouring records then bound a stretch of the text, the stretch is cut into lines, and a line
 * into its reading and candidates. A finding skips only what can't be judged after it, so one run
 * reports as much as possible. Index messages name the record, text messages the line and byte
 * offset.
 */
#include "dict_check.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>

#include "dict_limits.h"
#include "jis_x0208.h"

namespace dict {

namespace {

// The mask keeps the number to four digits, so with the h and the closing zero it takes six of the
// eight bytes.
std::string hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04Xh", v & 0xffff);
    return buf;
}

// Whether text holds whole Shift-JIS characters: every lead byte followed
// by a trail byte.  Sets where to the offset of the first broken one.
bool valid_sjis(const std::string& text, std::size_t& where) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned b = static_cast<unsigned char>(text[i]);
        // A byte that is no lead byte stands alone and is accepted here, whatever its value.
        if (!jis::is_sjis_lead(b)) continue;
        if (i + 1 >= text.size() || !jis::is_sjis_trail(static_cast<unsigned char>(text[i + 1]))) {
            where = i;
            return false;
        }
        // Steps over the trail byte, which may itself have the value of a lead byte and must not
        // be taken for one.
        ++i;
    }
    return true;
}

class Checker {
public:
    // Only references to idx and dic are kept, so both strings must outlive the Checker; the names
    // are copied.
    Checker(const std::string& idx, const std::string& dic, const std::string& idx_name, const std::string& dic_name)
        : idx_(idx), dic_(dic), idx_name_(idx_name), dic_name_(dic_name) {
        // Line numbers of the text, for the messages.
        line_starts_.push_back(0);
        // A final LF starts no further line. For "ab\ncd\n" the starts are 0 and 3.
        for (std::size_t i = 0; i < dic.size(); ++i)
            if (dic[i] == '\n' && i + 1 < dic.size()) line_starts_.push_back(i + 1);
    }

    // Meant for one call: the result is moved out, and a second call would append the records
    // again.
    CheckResult run() {
        read_records();
        check_records();
        return std::move(result_);
    }

private:
    struct Record {
        unsigned key;
        std::int32_t offset;
    };

    void idx_problem(std::size_t record, const std::string& what) {
        result_.problems.push_back(idx_name_ + ": record " + std::to_string(record) + ": " + what);
    }
    std::size_t line_number(std::size_t offset) const {
        std::size_t lo = 0, hi = line_starts_.size();
        while (hi - lo > 1) {
            std::size_t mid = (lo + hi) / 2;
            if (line_starts_[mid] <= offset) lo = mid; else hi = mid;
        }
        return lo + 1;
    }
    void dic_problem(std::size_t offset, const std::string& what) {
        result_.problems.push_back(dic_name_ + ":" + std::to_string(line_number(offset)) + ": (offset " +
                                   std::to_string(offset) + ") " + what);
    }

    void read_records() {
        std::size_t n = idx_.size() / record_bytes;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(idx_.data()) + i * record_bytes;
            Record r;
            // Both fields are stored low byte first: the bytes 9F 88 00 01 00 00 give key 889Fh
            // and offset 256. Building the offset unsigned keeps the shift into the top bit
            // defined; a set top bit then shows up as a negative offset.
            r.key = p[0] | p[1] << 8;
            r.offset = static_cast<std::int32_t>(std::uint32_t(p[2]) | std::uint32_t(p[3]) << 8 |
                                                 std::uint32_t(p[4]) << 16 | std::uint32_t(p[5]) << 24);
            records_.push_back(r);
        }
        result_.records = static_cast<long>(n);
        if (idx_.size() % record_bytes)
            result_.notes.push_back(idx_name_ + ": the last " + std::to_string(idx_.size() % record_bytes) +
                                    " bytes make no whole record and are ignored");
        // Too many records is reported, yet all of them stay in records_ and are still checked.
        if (n > max_records)
            result_.problems.push_back(idx_name_ + ": " + std::to_string(n) + " records; the editor holds at most " +
                                       std::to_string(max_records) + " (the last one the end record)");
        if (n == 1)
            result_.notes.push_back(idx_name_ + ": only the end record: no reading can be found");
    }

    bool is_double_byte_char(unsigned key) const {
        return jis::is_sjis_lead(key >> 8) && jis::is_sjis_trail(key & 0xff);
    }

    // A record's stretch runs from its own offset to the next record's, so the last record serves
    // only as the end of the one before it.
    void check_records() {
        if (records_.empty()) {
            if (!dic_.empty()) result_.notes.push_back(idx_name_ + ": empty: no reading can be found");
            return;
        }
        std::set<unsigned> keys;
        std::size_t size = dic_.size();
        for (std::size_t i = 0; i < records_.size(); ++i) {
            const Record& r = records_[i];
            // An offset equal to the size is allowed, since that is where the end record of a
            // fully covered text points. The sign is tested first because the cast would turn a
            // negative offset into a huge one.
            if (r.offset < 0 || static_cast<std::size_t>(r.offset) > size) {
                idx_problem(i, "offset " + std::to_string(r.offset) + " lies outside " + dic_name_ + " (" +
                                   std::to_string(size) + " bytes)");
                continue;
            }
            bool last = i + 1 == records_.size();
            // A key already seen is accepted for the end record, as the earlier stretch with that
            // key is found first.
            if (last) {
                // The end record: its key must lead to no reading.
                if (!keys.count(r.key) && is_double_byte_char(r.key))
                    idx_problem(i, "the end record's key " + hex4(r.key) +
                                       " is a character a reading may start with");
                if (static_cast<std::size_t>(r.offset) < size)
                    result_.notes.push_back(dic_name_ + ": bytes " + std::to_string(r.offset) + " to " +
                                            std::to_string(size) + " lie in no stretch");
                break;
            }
            if (i == 0 && r.offset > 0)
                result_.notes.push_back(dic_name_ + ": bytes 0 to " + std::to_string(r.offset) +
                                        " lie in no stretch");
            if (!is_double_byte_char(r.key))
                idx_problem(i, "key " + hex4(r.key) + " is no double-byte Shift-JIS character");
            if (keys.count(r.key))
                idx_problem(i, "key " + hex4(r.key) + " appears earlier: this stretch is never searched");
            // Inserted after the test above, or each key would count as its own duplicate. A
            // repeated key's stretch is still checked below.
            keys.insert(r.key);

            // There is always a next record here, because the last one has left the loop above.
            const Record& next = records_[i + 1];
            if (next.offset < 0 || static_cast<std::size_t>(next.offset) > size) continue;   // reported with it
            if (next.offset < r.offset) {
                idx_problem(i, "its stretch ends (" + std::to_string(next.offset) + ") before it begins (" +
                                   std::to_string(r.offset) + ")");
                continue;
            }
            std::size_t from = static_cast<std::size_t>(r.offset), to = static_cast<std::size_t>(next.offset);
            if (to - from > max_stretch_bytes)
                idx_problem(i, "stretch of key " + hex4(r.key) + " holds " + std::to_string(to - from) +
                                   " bytes; at most " + std::to_string(max_stretch_bytes) + " fit the window");
            check_stretch(i, r.key, from, to);
        }
    }

    // Needs from <= to <= the text's size, which check_records has made sure of. An empty stretch
    // has no lines and passes.
    void check_stretch(std::size_t record, unsigned key, std::size_t from, std::size_t to) {
        if (from > 0 && dic_[from - 1] != '\n')
            idx_problem(record, "its stretch begins inside a line (offset " + std::to_string(from) + ")");
        std::string previous;   // sort key (reading and space) of the line before
        std::size_t pos = from;
        while (pos < to) {
            std::size_t lf = dic_.find('\n', pos);
            // A line is cut at the stretch's end: with to = 10 and the next LF at 12, it ends at
            // 10 and check_line sees it without an LF. Since pos < to, a line holds at least one
            // byte, which check_line relies on when it calls back().
            std::size_t end = lf == std::string::npos || lf >= to ? to : lf + 1;
            std::string line = dic_.substr(pos, end - pos);
            ++result_.lines;
            check_line(key, pos, line, previous);
            pos = end;
        }
    }

    // Checks go on after a finding unless the line lacks the part the next step needs. A line
    // without a space or a reading returns before previous is set, so the following line is
    // compared with the last one that had a reading.
    void check_line(unsigned key, std::size_t at, const std::string& line, std::string& previous) {
        if (line.back() != '\n') {
            dic_problem(at, "the stretch ends inside this line: it has no LF");
        }
        if (line.size() > max_line_bytes)
            dic_problem(at, "line of " + std::to_string(line.size()) + " bytes with its LF; at most " +
                                std::to_string(max_line_bytes) + " fit the line buffers");
        std::string body = line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
        // Searching bytes is enough: neither a space nor a slash can be the trail byte of a
        // Shift-JIS character.
        std::size_t space = body.find(' ');
        if (space == std::string::npos) {
            dic_problem(at, "no space after the reading");
            return;
        }
        std::string reading = body.substr(0, space);
        if (reading.empty()) {
            dic_problem(at, "empty reading");
            return;
        }
        std::size_t bad;
        if (reading.find('/') != std::string::npos) dic_problem(at, "the reading holds a slash");
        if (!valid_sjis(reading, bad)) dic_problem(at, "the reading is no valid Shift-JIS");
        // The first byte goes high, matching the decoded keys: 82h A0h gives 82A0h. A one-byte
        // reading gives at most FFh and so never equals a double-byte key.
        unsigned first = reading.size() >= 2 ? (static_cast<unsigned char>(reading[0]) << 8 |
                                                static_cast<unsigned char>(reading[1]))
                                             : static_cast<unsigned char>(reading[0]);
        if (first != key)
            dic_problem(at, "the reading starts with " + hex4(first) + ", not with its stretch's key " + hex4(key));

        std::string sort_key = reading + ' ';
        // Bytes compare as unsigned values, so lead bytes sort after ASCII. Equal readings on
        // neighbouring lines pass, and as previous starts empty in each stretch, order across
        // stretches isn't checked.
        if (!previous.empty() && sort_key < previous)
            dic_problem(at, "out of order: the reading sorts before the one of the line above");
        previous = sort_key;

        if (space + 1 >= body.size() || body[space + 1] != '/') {
            dic_problem(at, "no slash after the space");
            return;
        }
        if (body.back() != '/') dic_problem(at, "the line does not end with a slash");
        // Candidates: the fields between the slashes.
        std::size_t start = space + 2;
        int index = 0;
        // In "R /A/B/" start goes from 3 to 5 to 7, the size, giving two candidates. "R //" gives
        // one empty candidate, while "R /" never enters the loop and is reported as having none.
        // Without a closing slash the last field runs to the end of the body.
        while (start < body.size()) {
            std::size_t slash = body.find('/', start);
            if (slash == std::string::npos) slash = body.size();
            std::string cand = body.substr(start, slash - start);
            ++index;
            std::string which = "candidate " + std::to_string(index);
            if (cand.empty())
                dic_problem(at, which + " is empty");
            if (cand.size() > max_candidate_bytes)
                dic_problem(at, which + " holds " + std::to_string(cand.size()) + " bytes; at most " +
                                    std::to_string(max_candidate_bytes));
            if (cand.find(' ') != std::string::npos) dic_problem(at, which + " holds a space");
            if (!valid_sjis(cand, bad)) dic_problem(at, which + " is no valid Shift-JIS");
            start = slash + 1;
        }
        if (index == 0) dic_problem(at, "no candidate");
    }

    const std::string& idx_;
    const std::string& dic_;
    std::string idx_name_, dic_name_;
    std::vector<std::size_t> line_starts_;
    std::vector<Record> records_;
    CheckResult result_;
};

}  // namespace

CheckResult check_dictionary(const std::string& idx, const std::string& dic, const std::string& idx_name,
                             const std::string& dic_name) {
    return Checker(idx, dic, idx_name, dic_name).run();
}

}  // namespace dict
