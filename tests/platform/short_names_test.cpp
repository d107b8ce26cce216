// Short names made as VFAT makes them, and the aliases that lead the DOS
// file services from a short name to its long-named file.
#include "platform_fixture.h"

#include "control/document_names.h"
#include "platform/files/name_aliases.h"
#include "platform/linux/linux_frontends.h"
#include "platform/files/short_names.h"

namespace {

TEST(ShortNames, MadeAsVfatMakesThem) {
    struct Case {
        const char* long_name;
        const char* short_name;
    };
    const Case cases[] = {
        {"shopping-list.txt", "SHOPPI~1.TXT"},
        {"日記.txt", "__~1.TXT"},                  // two characters, not six bytes
        {"2026-12-20.txt", "2026-1~1.TXT"},
        {"a b.txt", "AB~1.TXT"},                   // spaces dropped
        {".memo", "MEMO~1"},                       // a leading dot is no extension's
        {"..memo.txt", "MEMO~1.TXT"},
        {" .txt", "TXT~1"},
        {"Very.Long.Name.text", "VERYLO~1.TEX"},   // inner dots dropped, the last extension
        {"notes.", "NOTES~1"},                     // a final dot begins no extension
        {"a+b,c;d=e[f]g.txt", "A_B_C_~1.TXT"},
        {"x.t t", "X~1.TT"},
        {"x.日本語", "X~1.___"},
        {"x.\x80\xff", "X~1.__"},                  // no UTF-8: a "_" a byte
        {"caf\xc3\xa9.txt", "CAF_~1.TXT"},
        {"tab\there.txt", "TAB_HE~1.TXT"},
        {"it's (1) @home!.txt", "IT'S(1~1.TXT"},
        {"...", "_~1"},                            // nothing left of it
        {"abc.defg", "ABC~1.DEF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(short_name_with_tail(c.long_name, 1), c.short_name) << c.long_name;
        EXPECT_EQ(valid_base_name(c.short_name), 0) << c.short_name;
    }
}

// A longer number takes the place of the characters before it: the name
// stays within eight.
TEST(ShortNames, ALongerTailShortensTheName) {
    EXPECT_EQ(short_name_with_tail("shopping-list.txt", 9), "SHOPPI~9.TXT");
    EXPECT_EQ(short_name_with_tail("shopping-list.txt", 10), "SHOPP~10.TXT");
    EXPECT_EQ(short_name_with_tail("shopping-list.txt", 123456), "S~123456.TXT");
    EXPECT_EQ(short_name_with_tail("ab cd", 10), "ABCD~10");
    for (unsigned n : {1u, 9u, 10u, 99u, 100u, 999999u})
        EXPECT_EQ(valid_base_name(short_name_with_tail("Very.Long.Name.text", n).c_str()), 0) << n;
}

TEST(ShortNames, TheLowestNumberNoEntryHasInAnyCase) {
    EXPECT_EQ(make_short_name("shopping-list.txt", {}), "SHOPPI~1.TXT");
    EXPECT_EQ(make_short_name("shopping-list.txt", {"shopping-list.txt", "SHOPPI~2.TXT"}), "SHOPPI~1.TXT");
    EXPECT_EQ(make_short_name("shopping-list.txt", {"shoppi~1.txt", "Shoppi~2.Txt"}), "SHOPPI~3.TXT");
    std::vector<std::string> taken;
    for (unsigned n = 1; n <= 9; ++n) taken.push_back(short_name_with_tail("shopping-list.txt", n));
    EXPECT_EQ(make_short_name("shopping-list.txt", taken), "SHOPP~10.TXT");
}

using Aliases = PlatformFolder;

// The alias leads every file service to the long-named file, in any case,
// and only in its own folder; a real file of that name is never reached
// through it.
TEST_F(Aliases, LeadEveryFileServiceToTheLongNamedFile) {
    put(work() + "/shopping-list.txt", "list");
    put(work() + "/SHOPPI~1.TXT", "real");
    put(root() + "/c/SHOPPI~2.TXT", "drive c");
    const std::string alias = alias_in_folder(".", "shopping-list.txt");
    ASSERT_EQ(alias, "SHOPPI~2.TXT");
    EXPECT_EQ(alias_in_folder(".", "shopping-list.txt"), alias) << "the same name for the whole run";
    EXPECT_EQ(shown_name("shoppi~2.txt"), "shopping-list.txt");
    EXPECT_EQ(shown_name("SHOPPI~1.TXT"), "SHOPPI~1.TXT");
    EXPECT_EQ(shown_name("c:\\SHOPPI~2.TXT"), "c:\\SHOPPI~2.TXT");

    EXPECT_EQ(read_dos("shoppi~2.txt"), "list");
    EXPECT_EQ(read_dos("SHOPPI~1.TXT"), "real");
    EXPECT_EQ(read_dos("c:\\SHOPPI~2.TXT"), "drive c");
    uint16_t attributes = 0xFF;
    EXPECT_EQ(dos_get_attributes("SHOPPI~2.TXT", &attributes), 0);
    EXPECT_EQ(attributes, 0);
    EXPECT_EQ(dos_save_file("SHOPPI~2.TXT", "new", 3), 0);
    EXPECT_EQ(get(work() + "/shopping-list.txt"), "new");
    EXPECT_EQ(get(work() + "/SHOPPI~1.TXT"), "real");

    // A file made under the alias's name during the run is not the alias's.
    put(work() + "/SHOPPI~2.TXT", "made later");
    EXPECT_EQ(dos_save_file("SHOPPI~2.TXT", "newer", 5), 0);
    EXPECT_EQ(get(work() + "/shopping-list.txt"), "newer");
    EXPECT_EQ(get(work() + "/SHOPPI~2.TXT"), "made later");
    EXPECT_EQ(dos_delete("SHOPPI~2.TXT"), 0);
    EXPECT_FALSE(exists(work() + "/shopping-list.txt"));
    EXPECT_EQ(get(work() + "/SHOPPI~2.TXT"), "made later");
}

// The check that nobody changed the file looks at the long-named file.
TEST_F(Aliases, ASaveRefusesALongNamedFileChangedSince) {
    put(work() + "/my notes.txt", "old");
    const std::string alias = alias_in_folder(".", "my notes.txt");
    ASSERT_EQ(alias, "MYNOTE~1.TXT");
    ASSERT_EQ(read_dos(alias.c_str()), "old");
    put(work() + "/my notes.txt", "changed");
    EXPECT_EQ(dos_save_file(alias.c_str(), "new", 3), -1);
    EXPECT_EQ(get(work() + "/my notes.txt"), "changed");
}

// Two long names in one folder never share an alias, though no file has
// either short name.
TEST_F(Aliases, TwoLongNamesOfOneFolderGetTwoAliases) {
    EXPECT_EQ(alias_in_folder(".", "shopping-list.txt"), "SHOPPI~1.TXT");
    EXPECT_EQ(alias_in_folder(".", "shopping-plan.txt"), "SHOPPI~2.TXT");
    EXPECT_EQ(free_short_name(".", "shopping-list.txt"), "SHOPPI~3.TXT");
    EXPECT_EQ(alias_in_folder(root(), "shopping-list.txt"), "SHOPPI~1.TXT");
    EXPECT_EQ(alias_in_folder(work() + "/missing", "shopping-list.txt"), "");
}

}  // namespace

namespace {

// The window's title names the file, not the short name.
TEST_F(Aliases, TheWindowTitleShowsTheLongName) {
    const std::string alias = alias_in_folder(".", "shopping-list.txt");
    static char base_name[14];
    std::snprintf(base_name, sizeof base_name, "%s", alias.c_str());
    name_document(base_name);
    EXPECT_EQ(document_title().substr(0, 17), "shopping-list.txt");
    std::snprintf(base_name, sizeof base_name, "%s", "MEMO.TXT");
    EXPECT_EQ(document_title().substr(0, 8), "MEMO.TXT");
    name_document(nullptr);
}

}  // namespace
