// A save in place killed at its ftruncate leaves the document torn and its
// journal whole beside it.  That journal is then damaged as a disk or a
// careless hand would: cut short at every length, and bytes flipped all
// over it.  No start may end silently: each one puts the document back
// (where the damage left the journal valid), or tells of the damage and
// leaves both the document and the journal (moved aside) as they are,
// with the old text beside them where the journal still holds it whole.
#include "crash_e2e/strace_kills.h"

#include <sys/stat.h>

#include <filesystem>

namespace {

using namespace crash;

const std::string old_text = "hello\r\nline2\r\nline3\r\n";
// Ctrl+D cuts the first line: the save writes the shorter text over the
// old one, and is killed before it cuts the file to its length.
const std::string torn = "line2\r\nline3\r\nline3\r\n";

std::string journal_in(const Machine& m) {
    for (const auto& e : std::filesystem::directory_iterator(m.cwd()))
        if (e.path().filename().string().rfind("MEMO.TXT.mibr-old-", 0) == 0) return e.path().string();
    return "";
}

// The names in the current folder other than the document and journal.
std::vector<std::string> others(const Machine& m) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m.cwd())) names.push_back(e.path().filename().string());
    return names;
}

struct Damage {
    std::string what;
    std::string journal;
};

TEST(DamagedJournal, NoStartEndsSilently) {
    REQUIRE_STRACE();
    Machine m;
    m.write("MEMO.TXT", old_text);
    std::filesystem::create_directories(m.host("c:\\docs"));
    // A second name makes the save rewrite the file in place.
    ASSERT_EQ(::link(m.host("MEMO.TXT").c_str(), (m.host("c:\\docs") + "/keep.txt").c_str()), 0);
    RunResult killed = run_traced(m, {"-f", "-qq", "-o", "/dev/null", "-e", "trace=ftruncate", "-e",
                                      "inject=ftruncate:signal=KILL:when=1"},
                                  {"MEMO.TXT"}, "F10 Ctrl+D F2 \"y\" F3 \"y\"");
    ASSERT_EQ(killed.status, -1) << killed.describe();
    ASSERT_EQ(m.read("MEMO.TXT"), torn);
    const std::string journal_path = journal_in(m);
    ASSERT_FALSE(journal_path.empty()) << listing(m.cwd());
    const std::string journal = read_whole_file(journal_path);
    const std::string journal_name = std::filesystem::path(journal_path).filename().string();
    const std::string suffix = journal_name.substr(journal_name.size() - 6);

    std::vector<Damage> damages;
    const int step = audit_size(7, 1);
    for (size_t n = 0; n < journal.size(); n += static_cast<size_t>(step))
        damages.push_back({"cut to " + std::to_string(n) + " bytes", journal.substr(0, n)});
    const int flips = audit_size(30, 150);
    for (int i = 0; i < flips; ++i) {
        std::string j = journal;
        const size_t at = static_cast<size_t>(i) * journal.size() / static_cast<size_t>(flips);
        j[at] = static_cast<char>(j[at] ^ (1 << (i % 8)));
        damages.push_back({"byte " + std::to_string(at) + " flipped (bit " + std::to_string(i % 8) + ")", j});
    }

    int truncations = 0, truncation_failures = 0, flipped = 0, flip_failures = 0;
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        for (const std::string& name : others(m))
            if (name != "MEMO.TXT") std::filesystem::remove(m.cwd() + "/" + name);
        m.write("MEMO.TXT", torn);   // the same file: its inode is the journal's
        m.write(journal_name, d.journal);
        RunResult r = m.run({"MEMO.TXT"}, "F3");
        const std::string doc = m.read("MEMO.TXT");
        const bool put_back = doc == old_text;
        const bool damaged_told = r.err.find("the last save was cut off, and its journal is damaged") !=
                                  std::string::npos;
        const bool stale_told = r.err.find("holds an old copy of a file that MEMO.TXT no longer is") !=
                                std::string::npos;
        bool ok = r.status == 0;
        if (put_back) {
            // A flip the checks cannot see (in the saved version's lines):
            // the journal was still whole, and did its work.
            ok = ok && r.err.find("the document is put back as it was before it") != std::string::npos;
        } else {
            ok = ok && doc == torn && (damaged_told || stale_told);
            // Never removed: aside under its damaged name, or left.
            const std::string aside = "MEMO.TXT.mibr-damaged-" + suffix;
            const std::string kept = m.exists(aside) ? m.read(aside) : m.read(journal_name);
            ok = ok && kept == d.journal && (m.exists(aside) || m.exists(journal_name));
            if (damaged_told) {
                ok = ok && !m.exists(journal_name) && m.exists(aside);
                // The old text beside it exactly when the journal still
                // holds a body of the length its head gives.
                const size_t body = d.journal.find("\n\n");
                const size_t length_line = d.journal.find("\nlength ");
                const bool whole_body = body != std::string::npos && length_line != std::string::npos &&
                                        length_line < body &&
                                        d.journal.compare(length_line, 10 + std::to_string(old_text.size()).size(),
                                                          "\nlength " + std::to_string(old_text.size()) + "\n") == 0 &&
                                        d.journal.size() - (body + 2) == old_text.size();
                if (whole_body) ok = ok && m.read("MEMO.TXT.mibr-recovered").size() == old_text.size();
                EXPECT_NE(r.err.find("The journal is moved aside to " + aside), std::string::npos) << r.err;
            }
        }
        EXPECT_TRUE(ok) << r.describe() << listing(m.cwd());
        EXPECT_EQ(m.read("c:\\docs\\keep.txt"), doc);
        if (d.what.rfind("cut", 0) == 0) {
            ++truncations;
            truncation_failures += ok ? 0 : 1;
        } else {
            ++flipped;
            flip_failures += ok ? 0 : 1;
        }
    }
    audit_count("journal damage: every truncation of a real journal (" + std::to_string(journal.size()) + " bytes)",
                truncations, truncation_failures);
    audit_count("journal damage: bytes flipped", flipped, flip_failures);
}

}  // namespace
