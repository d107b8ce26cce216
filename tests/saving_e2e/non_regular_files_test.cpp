// FIFOs and devices in place of the document, the font or the dictionary
// are refused before they are opened, with the message of a name that
// cannot be opened, instead of the editor waiting on them for ever.
#include "saving_e2e/saving_support.h"

#include <sys/stat.h>

namespace {

using namespace saving;

struct OddCase {
    const char* what;
    std::string dos_path;    // made a FIFO, or a link to a device
    std::string device;      // "" for a FIFO
    std::vector<std::string> args;
    std::string out;
    int status;
};

TEST(NonRegularFiles, RefusedWithoutWaiting) {
    const std::vector<OddCase> cases = {
        {"a FIFO as the document", "PIPE.TXT", "", {"PIPE.TXT"}, "\nIllegal filename [PIPE.TXT]\n\n", 1},
        {"a FIFO in a folder as the document", "c:\\docs\\pipe.txt", "", {"c:\\docs\\pipe.txt"},
         "\nIllegal filename [c:\\docs\\pipe.txt]\n\n", 1},
        {"a device as the document", "ZERO.TXT", "/dev/zero", {"ZERO.TXT"}, "\nIllegal filename [ZERO.TXT]\n\n", 1},
        {"a FIFO as the font", "c:\\font\\elisa100.fnt", "", {"MEMO.TXT"}, "ERROR --- cannot open ELISA100.FNT !!\n",
         255},
        {"a device as the font", "c:\\font\\elisa100.fnt", "/dev/zero", {"MEMO.TXT"},
         "ERROR --- cannot open ELISA100.FNT !!\n", 255},
        {"a FIFO as the index", "c:\\dic\\jisyo.idx", "", {"MEMO.TXT"}, "ERROR --- cannot open JISYO.IDX !!\n", 255},
        {"a FIFO as the dictionary", "c:\\dic\\jisyo.dic", "", {"MEMO.TXT"}, "ERROR --- cannot open JISYO.DIC !!\n",
         255},
    };
    for (const OddCase& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        m.write(c.dos_path, "");
        const std::string host = m.host(c.dos_path);
        std::filesystem::remove(host);
        if (c.device.empty())
            ASSERT_EQ(::mkfifo(host.c_str(), 0666), 0);
        else
            ASSERT_EQ(::symlink(c.device.c_str(), host.c_str()), 0);
        RunResult r = m.run(c.args, "F10 \"x\" F2 \"y\" F3");
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.out, c.out) << r.describe();
        EXPECT_EQ(r.status, c.status) << r.describe();
        EXPECT_FALSE(m.exists("MEMO.TXT"));
    }
}

// A FIFO on the first drive does not stop the search: the font on d: is
// used.
TEST(NonRegularFiles, TheNextDriveIsTried) {
    Machine m;
    m.write("d:\\font\\elisa100.fnt", m.read("c:\\font\\elisa100.fnt"));
    m.remove("c:\\font\\elisa100.fnt");
    ASSERT_EQ(::mkfifo(m.host("c:\\font\\elisa100.fnt").c_str(), 0666), 0);
    RunResult r = m.run({"MEMO.TXT"}, "F10 \"x\" F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(m.read("MEMO.TXT"), "x");
}

}  // namespace
