// What the start finds of the document before it shows it: symbolic links
// that go round or are too many are refused before anything is drawn; a
// save cut off in the middle of an in-place rewrite is put back from its
// journal, and the user told; what unfinished saves left is removed, and
// what is not theirs is left alone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/replace_parts.h"
#include "support/harness.h"

namespace {

bool entered_graphics(const RunResult& r) {
    return std::find(r.trace.begin(), r.trace.end(), "mode 5") != r.trace.end();
}

const std::string opened = "】を開きました∥学ＯＦＦ";

TEST(DocumentStart, LinksThatGoRoundOrAreTooManyAreRefused) {
    struct Case {
        const char* what;
        int chain;       // MEMO.TXT -> l1 -> ... -> l<chain>, the last to the file; 0: a loop
        bool refused;
    };
    const Case cases[] = {
        {"a link to itself", 0, true},
        {"a chain of 41 links", 41, true},
        {"a chain of 40 links", 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        const std::string doc = m.cwd() + "/MEMO.TXT";
        if (c.chain == 0) {
            ASSERT_EQ(::symlink("MEMO.TXT", doc.c_str()), 0);
        } else {
            std::string at = doc;
            for (int i = 1; i < c.chain; ++i) {
                std::string next = "l" + std::to_string(i);
                ASSERT_EQ(::symlink(next.c_str(), at.c_str()), 0);
                at = m.cwd() + "/" + next;
            }
            ASSERT_EQ(::symlink("file.txt", at.c_str()), 0);
            m.write("file.txt", "linked\r\n");
        }
        const std::string before = listing(m.cwd());
        RunResult r = m.run({"MEMO.TXT"}, "F10 \"x\" F2 \"y\" F3 \"y\"");
        if (c.refused) {
            EXPECT_EQ(r.status, 1) << r.describe();
            EXPECT_NE(r.err.find("MEMO.TXT: too many symbolic links"), std::string::npos) << r.describe();
            EXPECT_FALSE(entered_graphics(r)) << r.describe();
            EXPECT_EQ(listing(m.cwd()), before);
            EXPECT_FALSE(m.exists("#backup#.$$$"));
        } else {
            EXPECT_EQ(r.status, 0) << r.describe();
            EXPECT_EQ(m.read("file.txt"), "xlinked\r\n");
        }
    }
}

// Beside MEMO.TXT (content "torn" as a cut-off rewrite leaves it), a
// journal of the old version, whole or not, or a stranger's file of that
// name, and a rename's leftover.
struct JournalCase {
    const char* what;
    std::function<std::string(const std::string& whole)> journal;   // from the whole journal
    std::string document_after;
    std::string beside;      // the names beside MEMO.TXT afterwards, one a line
    std::string told;        // on standard error, "" for nothing
    std::string recovered;   // MEMO.TXT.mibr-recovered, "" for none
};

TEST(DocumentStart, ACutOffSaveIsPutBackFromItsJournal) {
    const std::string old_text = "the old version\r\n";
    const std::string torn = "the new\r\nversion\r\n";
    const std::string damaged = "MEMO.TXT: the last save was cut off, and its journal is damaged; the document is "
                                "left as it is, and may be cut off or mixed. The journal is moved aside to "
                                "MEMO.TXT.mibr-damaged-Ab12Cd";
    const std::string put_back = "MEMO.TXT: the last save was cut off; the document is put back as it was before it";
    std::string flipped = old_text;
    flipped[flipped.size() - 4] ^= 1;
    const std::vector<JournalCase> cases = {
        {"a whole journal", [](const std::string& j) { return j; }, old_text, "", put_back, ""},
        {"a journal cut short", [](const std::string& j) { return j.substr(0, j.size() - 3); }, torn,
         "MEMO.TXT.mibr-damaged-Ab12Cd\n", damaged + "\n", ""},
        {"an empty journal", [](const std::string&) { return std::string(); }, torn,
         "MEMO.TXT.mibr-damaged-Ab12Cd\n", damaged + "\n", ""},
        {"a journal whose content does not match its checksum",
         [](const std::string& j) {
             std::string k = j;
             k[k.size() - 4] ^= 1;
             return k;
         },
         torn, "MEMO.TXT.mibr-damaged-Ab12Cd\nMEMO.TXT.mibr-recovered\n",
         damaged + "; the text from before that save is in MEMO.TXT.mibr-recovered, to compare\n", flipped},
        {"a journal whose first line is damaged",
         [](const std::string& j) {
             std::string k = j;
             k[2] ^= 0x20;
             return k;
         },
         torn, "MEMO.TXT.mibr-damaged-Ab12Cd\nMEMO.TXT.mibr-recovered\n", damaged, old_text},
        {"a journal of another file of the same name",
         [](const std::string& j) {
             std::string k = j;
             size_t at = k.find("inode ") + 6;
             k[at] = k[at] == '9' ? '8' : '9';
             return k;
         },
         torn, "MEMO.TXT.mibr-old-Ab12Cd\n", "holds an old copy of a file that MEMO.TXT no longer is", ""},
        {"a file of someone else's under that name", [](const std::string&) { return std::string("mine\n"); },
         torn, "MEMO.TXT.mibr-old-Ab12Cd\n", "", ""},
        {"a journal of an earlier version, without the saved lines",
         [](const std::string& j) {
             std::string k = j;
             size_t from = k.find("saved-length ");
             k.erase(from, k.find("\n\n", from) + 1 - from);
             return k;
         },
         old_text, "", put_back, ""},
    };
    for (const JournalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        m.write("MEMO.TXT", torn);
        std::filesystem::create_directories(m.host("c:\\docs"));
        const std::string doc = m.host("MEMO.TXT");
        ASSERT_EQ(::link(doc.c_str(), (m.host("c:\\docs") + "/keep.txt").c_str()), 0);
        struct stat st;
        ASSERT_EQ(::stat(doc.c_str(), &st), 0);
        const std::string journal = doc + ".mibr-old-Ab12Cd";
        const std::string saved = "the new version, whole\r\n";
        std::ofstream(journal, std::ios::binary)
            << c.journal(journal_bytes(doc, st, old_text, saved.data(), saved.size()));
        m.write("MEMO.TXT.mibr-new-Xy34Zw", "a rename's leftover");

        RunResult r = m.run({"MEMO.TXT"}, "F3");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(m.read("MEMO.TXT"), c.document_after);
        EXPECT_EQ(m.read("c:\\docs\\keep.txt"), c.document_after);
        EXPECT_EQ(r.screen.row(6), "【" + full_width("MEMO.TXT") + opened) << r.describe();
        EXPECT_EQ(listing(m.cwd()), "MEMO.TXT\n" + c.beside);
        EXPECT_EQ(m.read("MEMO.TXT.mibr-recovered"), c.recovered);
        if (c.told.empty())
            EXPECT_EQ(r.err, "");
        else
            EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
    }
}

// A save in place whose new version is whole, but whose journal could not
// be removed (or was not yet when the run was killed): the journal names the
// version saved, the file holds it, and the next start keeps it.
TEST(DocumentStart, AFinishedSaveIsNeverRolledBack) {
    const std::string old_text = "the old version\r\n";
    const std::string saved = "the version saved\r\n";
    for (bool same_length : {false, true}) {
        SCOPED_TRACE(same_length ? "a saved version as long as the old" : "a shorter saved version");
        Machine m;
        const std::string now = same_length ? std::string("the new version\r\n") : saved;
        m.write("MEMO.TXT", now);
        const std::string doc = m.host("MEMO.TXT");
        struct stat st;
        ASSERT_EQ(::stat(doc.c_str(), &st), 0);
        std::ofstream(doc + ".mibr-old-Ab12Cd", std::ios::binary)
            << journal_bytes(doc, st, old_text, now.data(), now.size());
        RunResult r = m.run({"MEMO.TXT"}, "F3");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(m.read("MEMO.TXT"), now);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(listing(m.cwd()), "MEMO.TXT\n");
    }
}

}  // namespace
