#include "dict_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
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

std::size_t line_head_bytes(const std::string& reading) { return reading.size() + 2; }   // space, slash

// A stretch's text: lines sorted by reading (the reading and its space
// compared as unsigned bytes), each reading's continuation lines after its
// first.
template <typename Readings, typename Candidates>
std::string render(const Readings& readings, Candidates candidates_of, long& lines) {
    std::vector<const std::string*> order;
    for (auto& kv : readings) order.push_back(&kv.first);
    std::sort(order.begin(), order.end(),
              [](const std::string* a, const std::string* b) { return *a + ' ' < *b + ' '; });
    std::string out;
    for (const std::string* reading : order) {
        std::string line = *reading + " /";
        for (const std::string* c : candidates_of(readings.at(*reading))) {
            if (line.size() + c->size() + 2 > max_line_bytes) {
                out += line + '\n';
                ++lines;
                line = *reading + " /";
            }
            line += *c + '/';
        }
        out += line + '\n';
        ++lines;
    }
    return out;
}

// --- Source order: used without a lexicon --------------------------------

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
        std::size_t head = line_head_bytes(reading);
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

    std::string text(long& lines) {
        std::string out = render(
            readings_,
            [](const ReadingLines& r) {
                std::vector<const std::string*> c;
                for (const std::string& s : r.candidates) c.push_back(&s);
                return c;
            },
            lines);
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

void fill_in_source_order(const std::vector<Source>& sources, std::vector<std::pair<std::uint16_t, std::string>>& texts,
                          BuiltDictionary& out) {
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
    for (auto& kv : stretches) {
        texts.emplace_back(kv.first, kv.second.text(out.lines));
        out.stretches.push_back(kv.second.report());
    }
}

// --- Worth per byte: used with a lexicon ----------------------------------

struct Candidate {
    const std::string* text;
    double written = 0;  // the lexicon's weight
    double worth = 0;    // that and the sources' prior
    long order = 0;      // place in the merged sources: the tie-break
    bool kept = false;
};

struct Reading {
    const std::string* name = nullptr;
    std::vector<Candidate> candidates;   // as the line shows them
    std::vector<const Entry*> lines;     // its lines in the sources, in order
    int kept = 0;
};

// The readings of one first character, sorted as their lines are.
using Stretch = std::vector<Reading*>;

double prior(const WorthModel& m, std::size_t source, std::size_t rank) {
    if (m.source_cost.empty()) return 0;
    double p = cost_weight(m.source_cost[std::min(source, m.source_cost.size() - 1)]);
    for (std::size_t i = 0; i < rank; ++i) p *= m.rank_decay;
    return p;
}

// The order a line shows: the order of one source's line for the reading,
// the last source's (which ranks the most candidates) unless the first
// candidate of another's is written clearly more (margin times) by the
// lexicon's account; then what only the other lines hold, from the last
// source back.
void order_for_display(Reading& r, double margin) {
    if (r.lines.size() < 2) return;
    auto written = [&](const std::string& text) {
        for (const Candidate& c : r.candidates)
            if (*c.text == text) return c.written;
        return 0.0;
    };
    const Entry* lead = r.lines.back();
    double most = written(lead->candidates[0]) * margin;
    for (const Entry* e : r.lines) {
        double w = written(e->candidates[0]);
        if (w > most) {
            most = w;
            lead = e;
        }
    }
    std::vector<const std::string*> shown;
    auto show = [&](const Entry* e) {
        for (const std::string& c : e->candidates)
            if (std::none_of(shown.begin(), shown.end(), [&](const std::string* s) { return *s == c; }))
                shown.push_back(&c);
    };
    show(lead);
    for (auto it = r.lines.rbegin(); it != r.lines.rend(); ++it) show(*it);
    auto place = [&](const Candidate& c) {
        return std::find_if(shown.begin(), shown.end(), [&](const std::string* s) { return *s == *c.text; }) -
               shown.begin();
    };
    std::vector<std::pair<long, Candidate>> sorted;
    for (const Candidate& c : r.candidates) sorted.emplace_back(place(c), c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < sorted.size(); ++i) r.candidates[i] = sorted[i].second;
}

// Keeps, of the readings' candidates, what is worth most per byte until the
// stretch is full.  A reading's first candidate also pays for its line's
// head (the reading, space, slash and LF); once it is in, the other
// candidates of the reading cost only their own bytes and are offered anew.
// The bytes count with an exponent above 1: a long word is more often a
// compound, which the editor converts in its parts as well.
void choose(Stretch& stretch, double byte_exponent, StretchReport& report) {
    struct Offer {
        double ratio;
        long order;
        Reading* reading;
        std::size_t index;
        bool opened;   // the reading had a kept candidate when this was offered
        bool operator<(const Offer& o) const { return ratio != o.ratio ? ratio < o.ratio : order > o.order; }
    };
    auto cost = [](const Reading& r, const Candidate& c) {
        std::size_t field = c.text->size() + 1;
        return r.kept ? field : line_head_bytes(*r.name) + field + 1;
    };
    auto per_byte = [byte_exponent](double worth, std::size_t bytes) {
        return worth / std::pow(double(bytes), byte_exponent);
    };
    std::vector<Offer> offers;
    for (Reading* r : stretch)
        for (std::size_t i = 0; i < r->candidates.size(); ++i) {
            const Candidate& c = r->candidates[i];
            offers.push_back({per_byte(c.worth, cost(*r, c)), c.order, r, i, false});
        }
    std::priority_queue<Offer> queue(std::less<Offer>(), std::move(offers));
    std::size_t bytes = 0;
    while (!queue.empty()) {
        Offer o = queue.top();
        queue.pop();
        Reading& r = *o.reading;
        Candidate& c = r.candidates[o.index];
        if (c.kept || o.opened != (r.kept > 0)) continue;   // taken, or offered anew
        std::size_t need = cost(r, c);
        if (bytes + need > max_stretch_bytes) continue;
        bytes += need;
        c.kept = true;
        if (r.kept++ == 0)
            for (std::size_t i = 0; i < r.candidates.size(); ++i) {
                const Candidate& d = r.candidates[i];
                if (!d.kept) queue.push({per_byte(d.worth, d.text->size() + 1), d.order, &r, i, true});
            }
    }
    for (Reading* r : stretch) {
        (r->kept ? report.readings_kept : report.readings_dropped) += 1;
        report.candidates_kept += r->kept;
        report.candidates_dropped += static_cast<long>(r->candidates.size()) - r->kept;
    }
}

std::string render_lines(const Stretch& stretch, long& lines) {
    std::string out;
    for (const Reading* r : stretch) {
        if (!r->kept) continue;
        std::string line = *r->name + " /";
        for (const Candidate& c : r->candidates) {
            if (!c.kept) continue;
            if (line.size() + c.text->size() + 2 > max_line_bytes) {
                out += line + '\n';
                ++lines;
                line = *r->name + " /";
            }
            line += *c.text + '/';
        }
        out += line + '\n';
        ++lines;
    }
    return out;
}

// The text of the kept candidates.  The choice counted one line per reading;
// a reading that needs continuation lines pays their heads here, and the
// least worth is given back until the stretch fits.
std::string render_kept(Stretch& stretch, StretchReport& report, long& lines) {
    for (;;) {
        long n = 0;
        std::string text = render_lines(stretch, n);
        if (text.size() <= max_stretch_bytes) {
            lines += n;
            report.bytes = text.size();
            return text;
        }
        Candidate* least = nullptr;
        Reading* owner = nullptr;
        for (Reading* r : stretch)
            for (Candidate& c : r->candidates)
                if (c.kept && (!least || c.worth < least->worth || (c.worth == least->worth && c.order > least->order))) {
                    least = &c;
                    owner = r;
                }
        least->kept = false;
        --owner->kept;
        ++report.candidates_dropped;
        --report.candidates_kept;
        if (owner->kept == 0) {
            ++report.readings_dropped;
            --report.readings_kept;
        }
    }
}

void fill_by_worth(const std::vector<Source>& sources, const Lexicon& lexicon, const WorthModel& model,
                   std::vector<std::pair<std::uint16_t, std::string>>& texts, BuiltDictionary& out) {
    std::size_t entries = 0;
    for (const Source& s : sources) entries += s.entries.size();
    std::unordered_map<std::string, Reading> readings;
    readings.reserve(entries);
    long order = 0;
    for (std::size_t s = 0; s < sources.size(); ++s)
        for (const Entry& e : sources[s].entries) {
            Reading& r = readings[e.reading];
            r.lines.push_back(&e);
            for (std::size_t rank = 0; rank < e.candidates.size(); ++rank) {
                const std::string& text = e.candidates[rank];
                if (std::any_of(r.candidates.begin(), r.candidates.end(),
                                [&](const Candidate& c) { return *c.text == text; }))
                    continue;   // merged: an earlier line holds it
                Candidate c;
                c.text = &text;
                c.order = order++;
                c.worth = prior(model, s, rank);
                r.candidates.push_back(c);
            }
        }
    for (const LexiconWord& w : lexicon.words) {
        auto r = readings.find(w.reading);
        if (r == readings.end()) continue;
        for (Candidate& c : r->second.candidates)
            if (*c.text == w.candidate) {
                c.written += w.weight;
                break;
            }
    }

    for (auto& kv : readings)
        for (Candidate& c : kv.second.candidates) c.worth += model.lexicon_factor * c.written;
    std::map<std::uint16_t, Stretch> stretches;
    for (auto& kv : readings) {
        kv.second.name = &kv.first;
        order_for_display(kv.second, model.lead_margin);
        stretches[key_of(kv.first)].push_back(&kv.second);
    }
    for (auto& kv : stretches) {
        // Plain byte order puts a reading before every longer one that
        // begins with it, as the space after it does in the file.
        std::sort(kv.second.begin(), kv.second.end(), [](const Reading* a, const Reading* b) { return *a->name < *b->name; });
        StretchReport report;
        report.key = kv.first;
        choose(kv.second, model.byte_exponent, report);
        texts.emplace_back(kv.first, render_kept(kv.second, report, out.lines));
        out.stretches.push_back(report);
    }
}

void put_record(std::string& idx, std::uint16_t key, std::uint32_t offset) {
    idx += static_cast<char>(key & 0xff);   // trail byte first
    idx += static_cast<char>(key >> 8);
    for (int i = 0; i < 4; ++i) idx += static_cast<char>((offset >> (8 * i)) & 0xff);
}

}  // namespace

BuiltDictionary build_dictionary(const std::vector<Source>& sources, const Lexicon* lexicon, const WorthModel& model) {
    BuiltDictionary out;
    std::vector<std::pair<std::uint16_t, std::string>> texts;
    if (lexicon)
        fill_by_worth(sources, *lexicon, model, texts, out);
    else
        fill_in_source_order(sources, texts, out);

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
