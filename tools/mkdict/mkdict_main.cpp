// mkdict [--lexicon DIR | --source-order] OUTDIR [SKK-FILE...]: writes
// OUTDIR/jisyo.idx and OUTDIR/jisyo.dic for the editor from dictionaries in
// the SKK format, earlier files first, keeping in each stretch the words a
// frequency lexicon says are written most.
// mkdict --check IDX DIC: says what in a dictionary the editor cannot use.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <iconv.h>

#include "dict_builder.h"
#include "dict_check.h"
#include "skk_source.h"
#include "tool_information.h"
#include "write_whole.h"

namespace fs = std::filesystem;

namespace {

// The order is the priority order handed to build_dictionary. These are used only when the command
// line names no SKK file.
const char* const default_sources[] = {
    "/usr/share/skk/SKK-JISYO.S",
    "/usr/share/skk/SKK-JISYO.M",
    "/usr/share/skk/SKK-JISYO.ML",
    "/usr/share/skk/SKK-JISYO.L",
};

// mecab-ipadic's source lexicon.
const char* const default_lexicon = "/usr/share/mecab/dic/ipadic";

const char help[] =
    "Usage: mibr-mkdict [--lexicon DIR | --source-order] OUTDIR [SKK-FILE...]\n"
    "       mibr-mkdict --check IDX DIC\n"
    "       mibr-mkdict --help | --version\n"
    "\n"
    "The first form writes OUTDIR/jisyo.idx and OUTDIR/jisyo.dic, the dictionary of\n"
    "mibr, from dictionaries in the SKK format, earlier files first (default:\n"
    "SKK-JISYO.S, .M, .ML and .L in /usr/share/skk), keeping in each stretch the\n"
    "words a frequency lexicon says are written most.\n"
    "  --lexicon DIR   the lexicon: MeCab *.csv in EUC-JP\n"
    "                  (default /usr/share/mecab/dic/ipadic)\n"
    "  --source-order  fill each stretch in the sources' order, without a lexicon\n"
    "The second form says what in a dictionary the editor cannot use.\n"
    "\n"
    "Manual: man mibr-mkdict\n";

// Returns 2, so that a script can tell a wrong command line from a failed build or check, which
// returns 1.
int usage() {
    std::fprintf(stderr,
                 "usage: mkdict [--lexicon DIR | --source-order] OUTDIR [SKK-FILE...]\n"
                 "                                write OUTDIR/jisyo.idx and OUTDIR/jisyo.dic\n"
                 "         --lexicon DIR        the frequency lexicon: MeCab *.csv in EUC-JP (default %s)\n"
                 "         --source-order       fill each stretch in the sources' order, without a lexicon\n"
                 "       mkdict --check IDX DIC   check a dictionary\n"
                 "       mkdict --help            tells more\n",
                 default_lexicon);
    return 2;
}

// Binary mode keeps the bytes as they are, which the index's offsets depend on. An empty file is
// read successfully as an empty string.
bool read_whole(const std::string& path, std::string& bytes) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    bytes.assign(std::istreambuf_iterator<char>(f), {});
    return !f.bad();
}

// The first character of a stretch, readable on a UTF-8 terminal.
std::string key_text(std::uint16_t key) {
    // The high byte goes first, as in the text: 82A0h becomes 82h A0h, which converts to three
    // bytes of UTF-8. Leaving one byte of the zeroed out buffer unused keeps the result
    // terminated.
    char in[2] = {static_cast<char>(key >> 8), static_cast<char>(key & 0xff)};
    char out[8] = {};
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "?";
    char* inp = in;
    char* outp = out;
    size_t in_left = 2, out_left = sizeof out - 1;
    size_t r = iconv(cd, &inp, &in_left, &outp, &out_left);
    iconv_close(cd);
    return r == static_cast<size_t>(-1) ? "?" : std::string(out);
}

// Notes go to standard output and don't affect the exit status; problems go to standard error and
// make it 1.
int check(const std::string& idx_path, const std::string& dic_path) {
    std::string idx, dic;
    if (!read_whole(idx_path, idx)) {
        std::fprintf(stderr, "mkdict: cannot read %s\n", idx_path.c_str());
        return 1;
    }
    if (!read_whole(dic_path, dic)) {
        std::fprintf(stderr, "mkdict: cannot read %s\n", dic_path.c_str());
        return 1;
    }
    dict::CheckResult r = dict::check_dictionary(idx, dic, idx_path, dic_path);
    for (const std::string& n : r.notes) std::printf("note: %s\n", n.c_str());
    for (const std::string& p : r.problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!r.ok()) {
        std::fprintf(stderr, "mkdict: %zu problems: the editor cannot use this dictionary as it is\n",
                     r.problems.size());
        return 1;
    }
    std::printf("mkdict: %s and %s pass: %ld records, %ld lines, %zu bytes\n", idx_path.c_str(),
                dic_path.c_str(), r.records, r.lines, dic.size());
    return 0;
}

void print_source(const dict::Source& s) {
    const dict::SourceStats& t = s.stats;
    std::printf("%s: %zu readings, %ld candidates from %ld entry lines\n", s.name.c_str(), s.entries.size(),
                t.candidates, t.lines);
    std::printf("  readings left out: %ld not starting with a double-byte character, %ld unusable, "
                "%ld without candidates, %ld malformed lines\n",
                t.single_byte_first, t.unusable_readings, t.empty_readings, t.malformed);
    std::printf("  candidates: %ld annotations cut; dropped %ld okuri blocks, %ld Lisp, %ld outside JIS X 0208 "
                "or without glyph, %ld with other characters, %ld over 255 bytes\n",
                t.annotations, t.bracket_blocks, t.lisp, t.not_drawable, t.not_allowed, t.too_long);
}

// What the command line asks for. lexicon_given records that --lexicon was used even if its DIR
// equals the default; main needs it to refuse the option beside --source-order, and
// lexicon_or_fallback to decide on the install hint.
struct Options {
    std::string out_dir;
    std::vector<std::string> sources;
    std::string lexicon = default_lexicon;
    bool lexicon_given = false;
    bool source_order = false;
};

// The lexicon, or null (with a message) when the build falls back to the
// sources' order.  read says whether it was read and error why not.
const dict::Lexicon* lexicon_or_fallback(const Options& o, dict::Lexicon& lexicon, bool read,
                                         const std::string& error) {
    // Tested before read, which is also false in this case because no reader was started; the
    // other order would report a missing lexicon.
    if (o.source_order) {
        std::printf("mkdict: filling each stretch in the sources' order\n");
        return nullptr;
    }
    if (!read) {
        std::fprintf(stderr, "mkdict: no frequency lexicon (%s%s): filling each stretch in the sources' order\n",
                     error.c_str(), o.lexicon_given ? "" : "; install mecab-ipadic");
        return nullptr;
    }
    std::printf("%s: %ld rows in %ld files, %ld with a kanji word and its SKK reading\n", o.lexicon.c_str(),
                lexicon.rows, lexicon.files, lexicon.used);
    // Points at the caller's lexicon, which must live until the dictionary is built.
    return &lexicon;
}

int build(const Options& o) {
    const std::string& out_dir = o.out_dir;
    std::vector<std::string> paths = o.sources;
    if (paths.empty()) {
        // Defaults that aren't installed are passed over quietly, whereas a file named on the
        // command line that can't be read stops the build.
        for (const char* p : default_sources)
            if (fs::exists(p)) paths.push_back(p);
        if (paths.empty()) {
            std::fprintf(stderr, "mkdict: no SKK dictionary found (install skkdic and skkdic-extra)\n");
            return 1;
        }
    }
    // The lexicon is read while the SKK files are.
    dict::Lexicon lexicon;
    // The reader thread writes lexicon, lexicon_read and lexicon_error without a lock, so nothing
    // here may touch them before the join.
    bool lexicon_read = false;
    std::string lexicon_error;
    // Stays without a thread under --source-order, hence the joinable() tests below.
    std::thread reader;
    if (!o.source_order)
        reader = std::thread([&] { lexicon_read = dict::read_lexicon_dir(o.lexicon, lexicon, lexicon_error); });
    // Joins on an early return, such as for an unreadable SKK file; destroying a thread that is
    // still joinable would end the program. As join is declared after the lexicon's variables it
    // is destroyed before them, so the reader has finished by the time they go.
    struct Join {
        std::thread& t;
        ~Join() {
            if (t.joinable()) t.join();
        }
    } join{reader};

    std::vector<dict::Source> sources;
    for (const std::string& p : paths) {
        dict::Source s;
        if (!dict::read_skk_file(p, s)) {
            std::fprintf(stderr, "mkdict: cannot read %s\n", p.c_str());
            return 1;
        }
        print_source(s);
        // Appended in command-line order, because a source's position is its priority.
        sources.push_back(std::move(s));
    }

    // Makes the reader's results visible to this thread. The guard above then finds nothing left
    // to join.
    if (reader.joinable()) reader.join();
    // A lexicon that can't be read doesn't fail the build: signal is then null, and the stretches
    // are filled in the sources' order.
    const dict::Lexicon* signal = lexicon_or_fallback(o, lexicon, lexicon_read, lexicon_error);
    dict::BuiltDictionary d = dict::build_dictionary(sources, signal);
    long kept_r = 0, dropped_r = 0, kept_c = 0, dropped_c = 0;
    int stretches = 0;
    // Stretches left out of the index are printed too, and their counts enter the totals; only the
    // number of stretches passes over them.
    for (const dict::StretchReport& s : d.stretches) {
        std::printf("  %s %04Xh: %ld readings kept, %ld dropped; %ld candidates kept, %ld dropped; %zu bytes%s\n",
                    key_text(s.key).c_str(), unsigned(s.key), s.readings_kept, s.readings_dropped,
                    s.candidates_kept, s.candidates_dropped, s.bytes,
                    s.dropped ? " (left out: more first characters than the index holds)" : "");
        kept_r += s.readings_kept;
        dropped_r += s.readings_dropped;
        kept_c += s.candidates_kept;
        dropped_c += s.candidates_dropped;
        if (!s.dropped) ++stretches;
    }

    // Whatever was built must pass the same check as any other dictionary.
    dict::CheckResult c = dict::check_dictionary(d.idx, d.dic, "jisyo.idx", "jisyo.dic");
    // Comes before the directory is created, so a failed check leaves the output directory as it
    // was.
    if (!c.ok()) {
        for (const std::string& p : c.problems) std::fprintf(stderr, "%s\n", p.c_str());
        std::fprintf(stderr, "mkdict: the built dictionary is broken; nothing written\n");
        return 1;
    }

    std::error_code ec;
    // With ec this call doesn't throw; a directory that couldn't be made shows up as a failed
    // write below.
    fs::create_directories(out_dir, ec);
    fs::path dir(out_dir);
    // The text goes first, and the index is attempted only if that succeeded, since its offsets
    // make sense only with the text they were built for.
    if (!write_whole((dir / "jisyo.dic").string(), d.dic.data(), d.dic.size()) ||
        !write_whole((dir / "jisyo.idx").string(), d.idx.data(), d.idx.size())) {
        std::fprintf(stderr, "mkdict: cannot write %s/jisyo.dic and jisyo.idx\n", out_dir.c_str());
        return 1;
    }
    std::printf("mkdict: %d stretches; %ld readings kept, %ld dropped; %ld candidates kept, %ld dropped\n",
                stretches, kept_r, dropped_r, kept_c, dropped_c);
    std::printf("mkdict: wrote %s: %zu bytes, %ld lines; %s: %zu bytes, %zu records\n",
                (dir / "jisyo.dic").c_str(), d.dic.size(), d.lines, (dir / "jisyo.idx").c_str(), d.idx.size(),
                d.idx.size() / 6);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A negative value means the arguments weren't answered there and the normal run goes on;
    // otherwise it is the exit status.
    int answered = answer_tool_information(argc, argv, help);
    if (answered >= 0) return answered;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    // Recognized only as the first argument, and takes exactly two paths.
    if (args[0] == "--check") {
        if (args.size() != 3) return usage();
        return check(args[1], args[2]);
    }
    Options o;
    std::size_t i = 0;
    // Options end at the first argument that is empty or has no leading dash, and that one is
    // OUTDIR. For "--lexicon L out a b", i moves from 0 over L to 2, so out is the directory and a
    // and b are the sources. Whatever follows OUTDIR is taken as an SKK file, even with a leading
    // dash.
    for (; i < args.size() && !args[i].empty() && args[i][0] == '-'; ++i) {
        if (args[i] == "--source-order") {
            o.source_order = true;
        } else if (args[i] == "--lexicon" && i + 1 < args.size()) {
            // The loop's own increment then passes DIR, so a DIR that begins with a dash isn't
            // read as an option.
            o.lexicon = args[++i];
            o.lexicon_given = true;
        } else {
            return usage();
        }
    }
    // Refuses a missing OUTDIR, and the two options together, since one names a lexicon and the
    // other does without.
    if (i >= args.size() || (o.source_order && o.lexicon_given)) return usage();
    o.out_dir = args[i];
    // With nothing after OUTDIR the list stays empty, which makes build turn to the default
    // sources.
    o.sources.assign(args.begin() + static_cast<long>(i) + 1, args.end());
    return build(o);
}
