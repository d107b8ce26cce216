// mkpredict: writes jisyo.prd, the words the editor's prediction offers,
// from text segmented by MeCab (mecab-ipadic) and mecab-ipadic's costs.
//   mkpredict [--lexicon DIR | --no-lexicon] [--words BYTES] [--next BYTES] OUTDIR [MECAB-OUTPUT...]
// Each MECAB-OUTPUT is mecab's default output for a text (- for standard
// input); without any, the words come from the lexicon alone and no word
// is offered after a commit.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "predict_file.h"
#include "predict_sources.h"
#include "tool_information.h"
#include "write_whole.h"

namespace {

const char help[] =
    "Usage: mkpredict [--lexicon DIR | --no-lexicon] [--words BYTES] [--next BYTES] OUTDIR [MECAB-OUTPUT...]\n"
    "Writes OUTDIR/jisyo.prd, the words mibr's prediction (F5) offers: the words\n"
    "and runs of up to three words of the texts MECAB-OUTPUT (mecab's output with\n"
    "mecab-ipadic-utf8; - reads standard input), what follows each, and the\n"
    "words of mecab-ipadic's lexicon (/usr/share/mecab/dic/ipadic) by their costs.\n";

// Appends block by block until fread returns 0, which means either the end or an error; ferror
// tells the two apart. When the result is false, text may already hold the part that was read.
// Standard input is left open, since this function did not open it.
bool read_all(const char* path, std::string& text) {
    FILE* f = std::strcmp(path, "-") == 0 ? stdin : std::fopen(path, "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    bool ok = !std::ferror(f);
    if (f != stdin) std::fclose(f);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    int info = answer_tool_information(argc, argv, help);
    // -1 means the run goes on; any other value is already the exit status.
    if (info != -1) return info;
    const char* me = tool_name(argv);
    std::string lexicon = "/usr/share/mecab/dic/ipadic";
    bool use_lexicon = true;
    // The defaults in Budget stand for whichever of --words and --next is not given; when an
    // option is repeated, the last one counts.
    predict::Budget budget;
    std::vector<const char*> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option with a value matches only when an argument follows it. With --lexicon, --words
        // or --next as the last argument, the test fails and the option falls through to the
        // unknown-option branch, which ends with status 2.
        if (a == "--lexicon" && i + 1 < argc) {
            lexicon = argv[++i];
        } else if (a == "--no-lexicon") {
            use_lexicon = false;
        } else if (a == "--words" && i + 1 < argc) {
            budget.word_bytes = std::strtoul(argv[++i], nullptr, 10);
        } else if (a == "--next" && i + 1 < argc) {
            budget.next_bytes = std::strtoul(argv[++i], nullptr, 10);
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            std::fprintf(stderr, "%s: unknown option %s\n%s", me, a.c_str(), help);
            return 2;
        } else {
            // OUTDIR becomes args[0] and the texts follow from args[1]. A lone - lands here too,
            // because the branch above lets it pass.
            args.push_back(argv[i]);
        }
    }
    if (args.empty()) {
        std::fputs(help, stderr);
        return 2;
    }
    predict::Sources sources;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string text;
        if (!read_all(args[i], text)) {
            std::fprintf(stderr, "%s: cannot read %s\n", me, args[i]);
            return 1;
        }
        // Texts go in before the lexicon because add_lexicon scales its counts by sources.tokens,
        // which must be final by then.
        predict::add_mecab_output(text, sources);
    }
    if (use_lexicon) {
        std::string error;
        if (!predict::add_lexicon(lexicon, 0.5, sources, error)) {
            std::fprintf(stderr, "%s: %s (install mecab-ipadic, or --no-lexicon)\n", me, error.c_str());
            return 1;
        }
    }
    predict::Built built = predict::build_file(sources, budget);
    // Returns before write_whole, so a run that keeps no word leaves an earlier output file as it
    // was. A --words of 0 ends here too.
    if (built.words == 0) {
        std::fprintf(stderr, "%s: no word to offer\n", me);
        return 1;
    }
    std::string out = std::string(args[0]) + "/jisyo.prd";
    if (!write_whole(out, built.file.data(), built.file.size())) {
        std::fprintf(stderr, "%s: cannot write %s\n", me, out.c_str());
        return 1;
    }
    std::printf("text: %ld sentences, %ld tokens; lexicon: %ld rows\n", sources.lines, sources.tokens,
                sources.lexicon_rows);
    std::printf("%s: %zu bytes: %ld words, %ld lines of a prefix's best, %ld lines of what follows a word\n",
                out.c_str(), built.file.size(), built.words, built.best_lines, built.next_lines);
    return 0;
}
