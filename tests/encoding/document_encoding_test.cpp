// Whole documents between their file's form and the editor's.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/encoding/document_encoding.h"
#include "support/harness.h"

namespace {

// What one conversion gave. The tests look at failure only when ok is false; the form has to
// travel with the editor bytes, since a save needs both to rebuild the file.
struct Converted {
    bool ok = false;
    std::string editor;
    DocumentForm form;
    ConversionFailure failure;
};

Converted open_file(const std::string& file, EncodingChoice choice = EncodingChoice::automatic) {
    Converted c;
    c.ok = file_to_editor_form(reinterpret_cast<const uint8_t*>(file.data()), file.size(), choice, &c.editor,
                               &c.form, &c.failure);
    return c;
}

// The check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
// A failed conversion therefore marks the test as failed and still returns whatever the file
// string holds.
std::string save_file(const std::string& editor, const DocumentForm& form) {
    std::string file;
    ConversionFailure failure;
    EXPECT_TRUE(editor_to_file_form(reinterpret_cast<const uint8_t*>(editor.data()), editor.size(), form, &file,
                                    &failure))
        << describe_failure(failure);
    return file;
}

const std::string bom = "\xEF\xBB\xBF";

struct RoundTrip {
    const char* what;
    std::string file;
    // Raw bytes, so a case can hold sequences that are no valid text, such as a lead byte with no
    // trail byte.
    std::string editor;  // the editor's form, as Shift-JIS bytes
    bool utf8;
    // True when opening puts a CR before each LF and saving takes it out again. One CR in the file
    // makes it false, so a lone LF among CR LF ends stays as it is. With no line end at all, a
    // UTF-8 file gets true and a Shift-JIS one false.
    bool lf;
};

// Each file opens as the editor's form given and saves back byte for byte.
TEST(DocumentEncoding, FilesOpenInTheEditorsFormAndSaveBackByteForByte) {
    // Several rows pin down a choice. 〜 and ～ both become 81 60, so only the form can tell the
    // save which to write back. The bytes ED 40 are a second code for 纊 and must not turn into FA
    // 5C. After the lead byte 82h the LF still counts as a line end. The emoji followed by
    // Shift-JIS bytes is not refused: the file as a whole is not UTF-8, and that is settled before
    // any character is found to have no Shift-JIS form.
    const std::vector<RoundTrip> cases = {
        {"UTF-8 with LF", "日本語のメモ\nsecond line\n", sjis("日本語のメモ\r\nsecond line\r\n"), true, true},
        {"UTF-8 with CR LF", "日本語\r\nです\r\n", sjis("日本語\r\nです\r\n"), true, false},
        {"UTF-8 with a byte-order mark", bom + "メモ\n", sjis("メモ\r\n"), true, true},
        {"a byte-order mark and ASCII only", bom + "memo\r\n", "memo\r\n", true, false},
        {"UTF-8 without a line end", "日本", sjis("日本"), true, true},
        {"UTF-8 CR LF with a lone LF kept", "一\r\n二\n三\r\n", sjis("一\r\n二\n三\r\n"), true, false},
        {"the wave dash of the JIS tables", "〜\n", "\x81\x60\r\n", true, true},
        {"the full-width tilde of Windows", "～\n", "\x81\x60\r\n", true, true},
        {"the JIS forms of the other pairs", "‖−¢£¬—\n", "\x81\x61\x81\x7c\x81\x91\x81\x92\x81\xca\x81\x5c\r\n", true, true},
        {"the yen sign and overline of JIS-Roman", "¥100‾\n", "\\100~\r\n", true, true},
        {"NEC row 13 and IBM kanji in UTF-8", "①Ⅰ㈱№∵纊髙﨑\n", sjis("①Ⅰ㈱№∵纊髙﨑\r\n"), true, true},
        {"half-width katakana in UTF-8", "ｶﾀｶﾅ\n", "\xb6\xc0\xb6\xc5\r\n", true, true},
        {"NEC row 13 and IBM kanji in Shift-JIS", sjis("①Ⅰ㈱№∵\r\n纊髙﨑") + "\xED\x40", sjis("①Ⅰ㈱№∵\r\n纊髙﨑") + "\xED\x40", false, false},
        {"Shift-JIS with LF only", sjis("日本\nabc\n\n"), sjis("日本\r\nabc\r\n\r\n"), false, true},
        {"Shift-JIS with CR LF and a lone LF", sjis("日本\r\nabc\nx\r\n"), sjis("日本\r\nabc\nx\r\n"), false, false},
        {"Shift-JIS with lone CRs only", "a\rb\r", "a\rb\r", false, false},
        {"a lead byte before a LF", "ab\x82\ncd", "ab\x82\r\ncd", false, true},
        {"ASCII only stays the editor's", "plain\ntext\n", "plain\r\ntext\r\n", false, true},
        {"Shift-JIS that looks like nothing else", sjis("漢字かな"), sjis("漢字かな"), false, false},
        {"not UTF-8 after a valid start", "日本" + sjis("語"), "日本" + sjis("語"), false, false},
        {"not UTF-8 after a character Shift-JIS cannot hold", "a😀\n" + sjis("語"), "a😀\r\n" + sjis("語"), false, true},
        {"empty", "", "", false, false},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        Converted got = open_file(c.file);
        ASSERT_TRUE(got.ok) << describe_failure(got.failure);
        EXPECT_EQ(got.editor, c.editor);
        EXPECT_EQ(got.form.utf8, c.utf8);
        EXPECT_EQ(got.form.lf_line_ends, c.lf);
        // Only the editor bytes and the form go in, so whatever the editor's form loses (encoding,
        // byte-order mark, line ends, which of two like characters) must be held in the form.
        EXPECT_EQ(save_file(got.editor, got.form), c.file);
    }
}

// What is typed into a document takes the forms the file already uses,
// else Windows' forms; line ends follow the file.
TEST(DocumentEncoding, TypedTextTakesTheFormsTheFileUses) {
    const std::string typed = "\x81\x60\x81\x7c\\\r\n";  // ～－\ and Enter
    // Holds the JIS form of all three pairs, so the same codes typed later must come out as 〜−¥,
    // and the typed CR LF as a bare LF.
    Converted jis = open_file("〜−¥\n");
    ASSERT_TRUE(jis.ok);
    EXPECT_EQ(save_file(jis.editor + typed, jis.form), "〜−¥\n〜−¥\n");
    Converted windows = open_file("～－\\\r\n");
    ASSERT_TRUE(windows.ok);
    EXPECT_EQ(save_file(windows.editor + typed, windows.form), "～－\\\r\n～－\\\r\n");
    // Holds neither form of any pair, so nothing in the file decides and the typed codes fall back
    // to Windows' forms.
    Converted neither = open_file("日本\n");
    ASSERT_TRUE(neither.ok);
    EXPECT_EQ(save_file(neither.editor + typed, neither.form), "日本\n～－\\\n");
    // iconv's CP932 agrees on Windows' forms.
    std::string judged = utf8(neither.editor + typed);
    // The file has LF line ends, so the CRs of the editor's form must go before the comparison.
    // std::remove only moves the kept characters forward; erase then cuts off the tail.
    judged.erase(std::remove(judged.begin(), judged.end(), '\r'), judged.end());
    EXPECT_EQ(save_file(neither.editor + typed, neither.form), judged);
}

TEST(DocumentEncoding, AFileWithBothFormsWritesTheOneItHeldFirst) {
    Converted both = open_file("〜と～\n");
    ASSERT_TRUE(both.ok);
    EXPECT_EQ(both.editor, sjis("～と～\r\n"));
    // Once both characters are the code 81 60 a save cannot tell them apart, so this file does not
    // come back byte for byte: the second character changes to the first one's form. That is why
    // the note checked below has to tell the user.
    EXPECT_EQ(save_file(both.editor, both.form), "〜と〜\n");
    std::string note = describe_form(both.form, "WAVE.TXT");
    EXPECT_NE(note.find("WAVE.TXT is UTF-8 with LF line ends"), std::string::npos) << note;
    EXPECT_NE(note.find("a save writes U+301C 〜 for both"), std::string::npos) << note;
    Converted other_way = open_file("～と〜\n");
    EXPECT_EQ(save_file(other_way.editor, other_way.form), "～と～\n");
}

struct Refusal {
    const char* what;
    std::string file;
    // Line and column count from 1, and columns count characters, not bytes or screen cells: in
    // 二行目の😀 four characters come first, so the emoji is at column 5 although twelve UTF-8 bytes
    // precede it. A CR LF is one line end.
    uint32_t code_point, line, column;
};

TEST(DocumentEncoding, CharactersShiftJisCannotHoldRefuseTheFile) {
    const std::vector<Refusal> cases = {
        {"an emoji", "一行目\n二行目の😀です\n", 0x1F600, 2, 5},
        {"a character beyond the BMP", "𠮷野家\n", 0x20BB7, 1, 1},
        {"a combining mark", "cafe\xCC\x81\n", 0x301, 1, 5},
        {"a byte-order mark inside the text", "ab\r\nc\xEF\xBB\xBF", 0xFEFF, 2, 2},
        {"a no-break space", "a\xC2\xA0z", 0xA0, 1, 2},
        {"a C1 control", "\xC2\x85", 0x85, 1, 1},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        // Every file here is valid UTF-8, so the automatic choice must refuse it and not fall back
        // to taking the bytes as Shift-JIS.
        Converted got = open_file(c.file);
        ASSERT_FALSE(got.ok);
        EXPECT_EQ(got.failure.kind, ConversionFailure::no_shift_jis_form);
        EXPECT_EQ(got.failure.code_point, c.code_point);
        EXPECT_EQ(got.failure.line, c.line);
        EXPECT_EQ(got.failure.column, c.column);
    }
    EXPECT_EQ(describe_failure(open_file(cases[0].file).failure), "U+1F600 at line 2, column 5 has no Shift-JIS form");
}

TEST(DocumentEncoding, TheEncodingAskedForDecides) {
    // Shift-JIS asked for: a UTF-8 file is taken byte for byte.
    Converted raw = open_file("日本\r\n", EncodingChoice::shift_jis);
    ASSERT_TRUE(raw.ok);
    EXPECT_FALSE(raw.form.utf8);
    EXPECT_EQ(raw.editor, "日本\r\n");
    // UTF-8 asked for: an ASCII file is UTF-8, so that what is typed is too.
    Converted ascii = open_file("memo\n", EncodingChoice::utf8);
    ASSERT_TRUE(ascii.ok);
    EXPECT_TRUE(ascii.form.utf8);
    EXPECT_EQ(save_file(ascii.editor + sjis("日本"), ascii.form), "memo\n日本");
    // UTF-8 asked for and the file is not: refused where it stops being UTF-8.
    Converted bad = open_file("ok\n" + sjis("漢字"), EncodingChoice::utf8);
    ASSERT_FALSE(bad.ok);
    EXPECT_EQ(bad.failure.kind, ConversionFailure::not_utf8);
    EXPECT_EQ(describe_failure(bad.failure), "the byte 8Ah at line 2, column 1 is not UTF-8");
    // Overlong forms and surrogates are no UTF-8: such a file is Shift-JIS bytes.
    for (std::string s : {std::string("\xC0\xAF"), std::string("\xED\xA0\x80"), std::string("\xF4\x90\x80\x80")})
        EXPECT_FALSE(open_file(s).form.utf8);
}

TEST(DocumentEncoding, ANewDocumentIsTheEditorsUnlessUtf8IsAskedFor) {
    DocumentForm plain = new_document_form(EncodingChoice::automatic);
    EXPECT_EQ(save_file(sjis("日本\r\n"), plain), sjis("日本\r\n"));
    // An empty note means there is nothing to tell the user: the document is in the editor's own
    // form.
    EXPECT_EQ(describe_form(plain, "NEW.TXT"), "");
    EXPECT_EQ(save_file(sjis("日本\r\n"), new_document_form(EncodingChoice::shift_jis)), sjis("日本\r\n"));
    // A new UTF-8 document gets LF line ends, as an opened UTF-8 file without line ends does.
    EXPECT_EQ(save_file(sjis("日本\r\n"), new_document_form(EncodingChoice::utf8)), "日本\n");
}

TEST(DocumentEncoding, TextUtf8CannotHoldFailsTheSave) {
    // The form comes from a UTF-8 file because only a save to UTF-8 has to decode each code; a
    // Shift-JIS document keeps even a stray lead byte, as the round trips above show.
    DocumentForm form = open_file("日本\n").form;
    std::string file;
    ConversionFailure failure;
    std::string text = sjis("日本\r\nab") + "\x80";
    EXPECT_FALSE(editor_to_file_form(reinterpret_cast<const uint8_t*>(text.data()), text.size(), form, &file, &failure));
    EXPECT_EQ(describe_failure(failure), "the Shift-JIS code 80h at line 2, column 3 has no Unicode form");
    // 82h starts a two-byte code, but the text ends there, so there is no character to write.
    std::string lone_lead = "a\x82";
    EXPECT_FALSE(editor_to_file_form(reinterpret_cast<const uint8_t*>(lone_lead.data()), lone_lead.size(), form, &file,
                                     &failure));
}

TEST(DocumentEncoding, EncodingNames) {
    // Starts as automatic, so the first comparison shows that the parse really stored a value.
    EncodingChoice c = EncodingChoice::automatic;
    EXPECT_TRUE(parse_encoding_choice("UTF-8", &c));
    EXPECT_EQ(c, EncodingChoice::utf8);
    EXPECT_TRUE(parse_encoding_choice("shift-jis", &c));
    EXPECT_EQ(c, EncodingChoice::shift_jis);
    EXPECT_TRUE(parse_encoding_choice("cp932", &c));
    EXPECT_FALSE(parse_encoding_choice("latin1", &c));
    EXPECT_FALSE(parse_encoding_choice("", &c));
}

// Documents of pieces whose editor form is known, in random order and runs:
// the whole converts to the pieces' forms, and a character that stops it is
// placed by the pieces before it, however long their ASCII runs.
TEST(DocumentEncoding, RandomDocumentsConvertPieceByPiece) {
    struct Piece {
        std::string file, editor;
        // Characters, not bytes, since this is what the column advances by: 日本語 is nine bytes in
        // UTF-8 and six in Shift-JIS but adds 3.
        int chars;
    };
    const std::vector<Piece> pieces = {
        {"a", "a", 1},
        {"the quick brown fox jumps over the dog ", "the quick brown fox jumps over the dog ", 39},
        {"\\", "\\", 1},
        {"~", "~", 1},
        {"\t", "\t", 1},
        {"日本語", sjis("日本語"), 3},
        {"ｶﾅ", "\xb6\xc5", 2},
        {"～", "\x81\x60", 1},
        {"é", "", 1},  // no Shift-JIS form: the failure piece
    };
    // The piece without a Shift-JIS form must stay last: the random draw below ends at
    // failure_piece - 1, so it enters a document only where the round puts it on purpose.
    const size_t failure_piece = pieces.size() - 1;
    // The fixed seed makes a failing round come up again on the next run with the same standard
    // library.
    std::mt19937 random(40);
    for (int round = 0; round < 400; ++round) {
        const bool crs = round % 3 == 0;  // CR LF line ends, else LF ones that take a CR
        const bool stop = round % 4 == 1;
        const int count = std::uniform_int_distribution<int>(1, round % 10 == 0 ? 800 : 40)(random);
        const int stop_at = std::uniform_int_distribution<int>(0, count - 1)(random);
        // The opening 日 keeps the file from being ASCII alone, which the automatic choice would
        // not open as UTF-8. It takes column 1, so counting starts at column 2.
        std::string file = "日", editor = sjis("日");
        uint32_t line = 1, column = 2, want_line = 0, want_column = 0;
        for (int k = 0; k < count; ++k) {
            if (stop && k == stop_at) {
                // The place is copied before the piece is added. The loop then goes on, so text
                // can follow the bad character and the reported place must still be that of the
                // character itself.
                want_line = line;
                want_column = column;
                file += pieces[failure_piece].file;
                continue;
            }
            if (std::uniform_int_distribution<int>(0, 5)(random) == 0) {
                file += crs ? "\r\n" : "\n";
                // The editor's form has CR LF whichever line end the file uses.
                editor += "\r\n";
                ++line;
                column = 1;
                continue;
            }
            const Piece& piece = pieces[std::uniform_int_distribution<size_t>(0, failure_piece - 1)(random)];
            file += piece.file;
            editor += piece.editor;
            column += static_cast<uint32_t>(piece.chars);
        }
        SCOPED_TRACE("round " + std::to_string(round));
        // Rounds that stop are those with round % 4 == 1, all of them odd, so they open with UTF-8
        // asked for.
        Converted got = open_file(file, round % 2 ? EncodingChoice::utf8 : EncodingChoice::automatic);
        if (stop) {
            ASSERT_FALSE(got.ok);
            EXPECT_EQ(got.failure.kind, ConversionFailure::no_shift_jis_form);
            EXPECT_EQ(got.failure.line, want_line);
            EXPECT_EQ(got.failure.column, want_column);
            continue;
        }
        ASSERT_TRUE(got.ok) << describe_failure(got.failure);
        EXPECT_EQ(got.editor, editor);
        EXPECT_TRUE(got.form.utf8);
        // Looks at the finished file and not at crs: a CR LF round that happened to draw no line
        // end has no CR, and UTF-8 without line ends takes LF.
        EXPECT_EQ(got.form.lf_line_ends, file.find('\r') == std::string::npos);
        EXPECT_EQ(save_file(got.editor, got.form), file);
    }
}

// A file of ASCII alone, in every encoding asked for and with every kind of
// line end: its bytes as they are, a CR put before each LF of a file
// without CRs.
TEST(DocumentEncoding, AsciiFilesKeepTheirBytes) {
    // Backslash and tilde are the codes that ¥ and ‾ also map to, and 01h and 7Fh are control
    // characters; all must pass through unchanged.
    const std::string line = "plain \\ and ~ text\x01\x7f";
    for (const std::string& ends : {std::string("\n"), std::string("\r\n"), std::string("\r"), std::string()}) {
        for (EncodingChoice choice : {EncodingChoice::automatic, EncodingChoice::utf8, EncodingChoice::shift_jis}) {
            std::string file, editor;
            for (int k = 0; k < 30; ++k) {
                file += line + ends;
                // Only bare LF ends gain a CR; lone CRs and CR LF stay as they are.
                editor += line + (ends == "\n" ? "\r\n" : ends);
            }
            const bool utf8 = choice == EncodingChoice::utf8;
            SCOPED_TRACE(std::to_string(ends.size()) + " " + std::to_string(int(choice)));
            Converted got = open_file(file, choice);
            ASSERT_TRUE(got.ok);
            EXPECT_EQ(got.editor, ends.empty() && utf8 ? file : editor);
            EXPECT_EQ(got.form.utf8, utf8);
            // A UTF-8 file without line ends takes LF ones.
            EXPECT_EQ(got.form.lf_line_ends, ends == "\n" || (utf8 && ends.empty()));
            EXPECT_EQ(save_file(got.editor, got.form), file);
            for (int v = 0; v < variant_pair_count; ++v) EXPECT_FALSE(got.form.other_form[v] || got.form.both_forms[v]);
        }
    }
}

}  // namespace

// The last conversion is kept for the same bytes read again: other bytes of
// the same length, or another choice, are converted afresh.
TEST(DocumentEncoding, AConversionKeptIsOnlyGivenForTheSameBytesAndChoice) {
    // The literal is split because a hex escape takes every hex digit after it, and the letter a
    // is one.
    const std::string utf8_yen = "\xC2\xA5" "a\n";  // ¥ is 5Ch in Shift-JIS
    // Differs from the text above in one byte and has the same length, so a kept result matched on
    // length alone would wrongly open it.
    const std::string latin = "\xC2\xA6" "a\n";     // ¦ has no Shift-JIS form
    EXPECT_TRUE(open_file(utf8_yen).ok);
    EXPECT_FALSE(open_file(latin).ok);
    Converted again = open_file(utf8_yen);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.editor, "\x5C" "a\r\n");
    EXPECT_TRUE(again.form.utf8);
    // Same bytes, other choice: C2 and A5 are now two half-width katakana and stay as they are,
    // where the UTF-8 reading gave one 5Ch.
    Converted as_sjis = open_file(utf8_yen, EncodingChoice::shift_jis);
    ASSERT_TRUE(as_sjis.ok);
    EXPECT_FALSE(as_sjis.form.utf8);
    EXPECT_EQ(as_sjis.editor, "\xC2\xA5" "a\r\n");
    // Goes back to the first choice, so the Shift-JIS result just made must not be handed out.
    EXPECT_EQ(open_file(utf8_yen).editor, "\x5C" "a\r\n");
}
