#include "dict_builder.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "dict_limits.h"

namespace dict {

namespace {

std::uint16_t key_of(const std::string& reading) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(reading[0]) << 8 |
                                      static_cast<unsigned char>(reading[1]));
}

// The lines of one reading as they grow.
struct ReadingLines {
    std::vector<std::string> candidates;
    std::unordered_set<std::string> present;
    std::size_t last_line = 0;   // length of the last line without its LF
};

// One stretch being filled.  Once a candidate does not fit, the stretch is
// closed: what comes later has lower priority and stays out.
class StretchBuilder {
public:
    explicit StretchBuilder(std::uint16_t key) { report_.key = key; }

    void offer(const std::string& reading, const std::string& candidate) {
        seen_.insert(reading);
        ReadingLines& r = readings_[reading];
        if (r.present.count(candidate)) return;   // merged: already there
        std::size_t field = candidate.size() + 1;  // the candidate and its slash
        std::size_t head = reading.size() + 2;     // reading, space, slash
        bool new_line = r.candidates.empty() || r.last_line + field + 1 > max_line_bytes;
        std::size_t cost = new_line ? head + field + 1 : field;
        if (closed_ || bytes_ + cost > max_stretch_bytes) {
            closed_ = true;
            ++report_.candidates_dropped;
            if (r.candidates.empty()) readings_.erase(reading);
            return;
        }
        bytes_ += cost;
        r.last_line = new_line ? head + field : r.last_line + field;
        r.candidates.push_back(candidate);
        r.present.insert(candidate);
        ++report_.candidates_kept;
    }

    // The stretch's text: lines sorted by reading (the reading and its space
    // compared as unsigned bytes), each reading's continuation lines after
    // its first.
    std::string text(long& lines) {
        std::vector<const std::string*> order;
        for (auto& kv : readings_) order.push_back(&kv.first);
        std::sort(order.begin(), order.end(),
                  [](const std::string* a, const std::string* b) { return *a + ' ' < *b + ' '; });
        std::string out;
        for (const std::string* reading : order) {
            std::string line = *reading + " /";
            for (const std::string& c : readings_[*reading].candidates) {
                if (line.size() + c.size() + 2 > max_line_bytes) {
                    out += line + '\n';
                    ++lines;
                    line = *reading + " /";
                }
                line += c + '/';
            }
            out += line + '\n';
            ++lines;
        }
        report_.readings_kept = static_cast<long>(readings_.size());
        report_.readings_dropped = static_cast<long>(seen_.size() - readings_.size());
        report_.bytes = out.size();
        return out;
    }

    StretchReport& report() { return report_; }

private:
    StretchReport report_;
    std::map<std::string, ReadingLines> readings_;
    std::set<std::string> seen_;
    std::size_t bytes_ = 0;
    bool closed_ = false;
};

void put_record(std::string& idx, std::uint16_t key, std::uint32_t offset) {
    idx += static_cast<char>(key & 0xff);   // trail byte first
    idx += static_cast<char>(key >> 8);
    for (int i = 0; i < 4; ++i) idx += static_cast<char>((offset >> (8 * i)) & 0xff);
}

}  // namespace

BuiltDictionary build_dictionary(const std::vector<Source>& sources) {
    std::map<std::uint16_t, StretchBuilder> stretches;

    for (const Source& source : sources) {
        // This source's entries by first character, in file order.
        std::map<std::uint16_t, std::vector<const Entry*>> by_key;
        for (const Entry& e : source.entries) by_key[key_of(e.reading)].push_back(&e);
        for (auto& kv : by_key) {
            StretchBuilder& b = stretches.try_emplace(kv.first, kv.first).first->second;
            // The first candidate of every reading before any reading's
            // second, so that a full stretch keeps the likeliest words.
            std::size_t rank_count = 0;
            for (const Entry* e : kv.second) rank_count = std::max(rank_count, e->candidates.size());
            for (std::size_t rank = 0; rank < rank_count; ++rank)
                for (const Entry* e : kv.second)
                    if (rank < e->candidates.size()) b.offer(e->reading, e->candidates[rank]);
        }
    }

    BuiltDictionary out;
    std::vector<std::pair<std::uint16_t, std::string>> texts;
    for (auto& kv : stretches) {
        texts.emplace_back(kv.first, kv.second.text(out.lines));
        out.stretches.push_back(kv.second.report());
    }

    // More first characters than the index holds: keep the fullest stretches.
    if (texts.size() > max_stretches) {
        std::vector<std::size_t> order(texts.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return out.stretches[a].candidates_kept > out.stretches[b].candidates_kept;
        });
        for (std::size_t i = max_stretches; i < order.size(); ++i) {
            StretchReport& r = out.stretches[order[i]];
            r.dropped = true;
            r.readings_dropped += r.readings_kept;
            r.candidates_dropped += r.candidates_kept;
            r.readings_kept = r.candidates_kept = 0;
            std::string& t = texts[order[i]].second;
            out.lines -= static_cast<long>(std::count(t.begin(), t.end(), '\n'));
            t.clear();
            r.bytes = 0;
        }
    }

    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (out.stretches[i].dropped) continue;
        put_record(out.idx, texts[i].first, static_cast<std::uint32_t>(out.dic.size()));
        out.dic += texts[i].second;
    }
    put_record(out.idx, end_key, static_cast<std::uint32_t>(out.dic.size()));
    return out;
}

}  // namespace dict
