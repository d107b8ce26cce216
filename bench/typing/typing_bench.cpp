// typing_bench: types the Japanese lines of a text through the editor's own
// key loop as a user who reads the LCD before every key, with prediction
// off or on, and counts the keys.
//   typing_bench off|on ROOT LINES MECAB SAVED
// ROOT is a machine root holding c:\font\elisa100.fnt and c:\dic's
// jisyo.idx, jisyo.dic and jisyo.prd; LINES the lines (UTF-8), MECAB
// mecab's output for them; SAVED receives the documents saved, as UTF-8,
// one line per line typed.  Prints one line of counts; exits 1 when what
// was saved differs from the lines.
#include <iconv.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "control/document.h"
#include "control/document_names.h"
#include "control/main_loop.h"
#include "control/prediction_switch.h"
#include "control/startup.h"
#include "dictionary/dict_files.h"
#include "dictionary/prediction.h"
#include "display/char_codes.h"
#include "display/font.h"
#include "platform/frontend.h"
#include "platform/keys/pc_keys.h"
#include "platform/linux/test_hooks.h"
#include "platform/machine/lcd_controller.h"
#include "platform/screen/lcd_text.h"
#include "text/text_buffer.h"
#include "typing_user.h"

// read_dict_line is wrapped at link time to count the dictionary lines read.
long dictionary_lines = 0;
extern "C++" char* __real__Z14read_dict_linePc(char*) __asm__("__real__Z14read_dict_linePc");
extern "C++" char* __wrap__Z14read_dict_linePc(char*) __asm__("__wrap__Z14read_dict_linePc");
// Runs on the editor's thread, as does supply_key, which reads the count, so the counter needs no
// lock. It is raised before the real call, so a call that finds no further line counts too.
char* __wrap__Z14read_dict_linePc(char* out) {
    ++dictionary_lines;
    return __real__Z14read_dict_linePc(out);
}

namespace {

using typing::Kind;

// Sets ok afresh on each call: false when the converter cannot be opened or iconv reports an
// error. The text converted up to that point is still returned, so callers must look at ok.
std::string convert(const std::string& in, const char* to, const char* from, bool& ok) {
    iconv_t cd = iconv_open(to, from);
    std::string out(in.size() * 4 + 8, '\0');
    char* ip = const_cast<char*>(in.data());
    char* op = &out[0];
    size_t il = in.size(), ol = out.size();
    ok = cd != reinterpret_cast<iconv_t>(-1) && iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1);
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    // iconv lowers ol by the bytes it writes, so the difference is the length really used; with no
    // converter ol stays whole and the result is empty.
    out.resize(out.size() - ol);
    return out;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
    std::string s;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

// Empty pieces in the middle are kept and one empty piece at the end is dropped: "a\n\nb\n" gives
// "a", "" and "b", and an empty string gives no pieces.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t p = 0;
    while (p <= s.size()) {
        size_t q = s.find(sep, p);
        if (q == std::string::npos) q = s.size();
        out.push_back(s.substr(p, q - p));
        p = q + 1;
    }
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// ---- what the screen shows of a character -----------------------------------

LcdGlyphs glyphs;
// The whole font file, eight bytes a glyph. main fills it and glyphs before any piece is built,
// since screen_char needs both.
std::string font;

// A Shift-JIS character as the LCD read back shows it (look-alikes read as
// the one the read-back chooses).
char32_t screen_char(uint16_t sjis) {
    // A single byte is widened first, so a half-width character and its full-width form are looked
    // up as the same glyph.
    uint16_t code = (sjis < 0x100) ? to_full_width(static_cast<uint8_t>(sjis)) : sjis;
    int16_t g = glyph_index(sjis_to_jis(code));
    // Glyph g takes bytes g*8 to g*8+7; one with no index or past the end of the file becomes
    // U+FFFD instead of being read out of bounds.
    if (g < 0 || static_cast<size_t>(g) * 8 + 8 > font.size()) return 0xFFFD;
    uint64_t bits = 0;
    // The first byte ends up in the top eight bits; this order has to agree with the bits kept in
    // glyphs.entries, or no glyph would be found.
    for (int i = 0; i < 8; ++i) bits = bits << 8 | static_cast<uint8_t>(font[static_cast<size_t>(g) * 8 + i]);
    if (bits == 0) return U' ';
    for (const auto& e : glyphs.entries)
        if (e.bits == bits) return lcd_glyph_unicode(e.glyph);
    return 0xFFFD;
}

// Gives exactly one char32_t for each character, so the length of the result counts characters and
// not bytes. A lead byte at the very end, with no second byte, is taken by itself.
std::u32string screen_text(const std::string& sjis) {
    std::u32string out;
    for (size_t i = 0; i < sjis.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(sjis[i]);
        if (is_sjis_lead(b) && i + 1 < sjis.size()) {
            out += screen_char(static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(sjis[i + 1])));
            ++i;
        } else {
            out += screen_char(b);
        }
    }
    return out;
}

// ---- the lines as pieces ---------------------------------------------------------

std::string field(const std::string& s, int i) {
    // Fields count from 0 and a missing one is empty: for "a,b,c" and i = 1, b stops at 2 and e at
    // 3, which gives "b".
    size_t b = 0;
    for (int k = 0; k < i; ++k) {
        b = s.find(',', b);
        if (b == std::string::npos) return {};
        ++b;
    }
    size_t e = s.find(',', b);
    return s.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// True when the string is made of two-byte codes within lo to hi; empty or odd-length strings
// fail. With long_mark the code 0x815B passes as well, since it lies outside both kana ranges the
// callers use.
bool all_in(const std::string& sjis, uint16_t lo, uint16_t hi, bool long_mark) {
    if (sjis.empty() || sjis.size() % 2) return false;
    for (size_t i = 0; i < sjis.size(); i += 2) {
        uint16_t c = static_cast<uint16_t>(static_cast<uint8_t>(sjis[i]) << 8 | static_cast<uint8_t>(sjis[i + 1]));
        if (!((c >= lo && c <= hi) || (long_mark && c == 0x815B))) return false;
    }
    return true;
}

std::string to_hiragana(const std::string& sjis_katakana) {
    std::string out;
    for (size_t i = 0; i + 1 < sjis_katakana.size(); i += 2) {
        uint16_t c = static_cast<uint16_t>(static_cast<uint8_t>(sjis_katakana[i]) << 8 |
                                           static_cast<uint8_t>(sjis_katakana[i + 1]));
        uint16_t j = sjis_to_jis(c);
        // In JIS the hiragana row lies 0x100 below the katakana row: 0x8341 is JIS 0x2522, which
        // becomes 0x2422 and then 0x82A0. Codes outside the row, such as the long mark, are copied
        // as they are.
        if (j >= 0x2521 && j <= 0x2574) c = jis_to_sjis(static_cast<uint16_t>(j - 0x100));
        out += static_cast<char>(c >> 8);
        out += static_cast<char>(c & 0xFF);
    }
    return out;
}

typing::Piece piece_of(Kind kind, const std::string& sjis, const std::string& reading) {
    return {kind, screen_text(sjis), sjis, reading};
}

// Classifies one token of mecab's output.
typing::Piece token_piece(const std::string& surface_sjis, const std::string& features) {
    bool ok = true;
    // The tests run from the narrowest kind to the widest and the first match wins, so a token of
    // long marks alone counts as kana. Kana is its own reading.
    if (all_in(surface_sjis, 0x829F, 0x82F1, true)) return piece_of(Kind::kana, surface_sjis, surface_sjis);
    if (all_in(surface_sjis, 0x8340, 0x8394, true))
        return piece_of(Kind::katakana, surface_sjis, to_hiragana(surface_sjis));
    bool ascii = !surface_sjis.empty();
    // Bytes of 0x80 and up fail whether char is signed or not: as negative values they are below
    // the space, as positive ones above 0x7F.
    for (char c : surface_sjis) ascii = ascii && c > ' ' && c < 0x7F;
    if (ascii) return piece_of(Kind::ascii, surface_sjis, "");
    bool symbols = surface_sjis.size() % 2 == 0;
    // One character without a key of its own is enough to keep the token from being a symbol
    // piece.
    for (size_t i = 0; symbols && i < surface_sjis.size(); i += 2) symbols = typing::key_of_symbol(surface_sjis.substr(i, 2)) != 0;
    if (symbols && !surface_sjis.empty()) return piece_of(Kind::symbol, surface_sjis, "");
    std::string kana = field(features, 7);
    // A token becomes kanji only with a reading that converts and is all katakana; otherwise it
    // falls through to other.
    if (!kana.empty() && kana != "*") {
        std::string reading = convert(kana, "CP932", "UTF-8", ok);
        if (ok && all_in(reading, 0x8340, 0x8394, true)) {
            reading = to_hiragana(reading);
            return piece_of(Kind::kanji, surface_sjis, reading);
        }
    }
    return piece_of(Kind::other, surface_sjis, "");
}

// The line's pieces: mecab's tokens in their order, the spaces and tabs it
// leaves out between them, and whatever does not line up as other pieces.
typing::Line make_line(const std::string& sjis, const std::vector<std::string>& tokens) {
    typing::Line line;
    // pos is the byte reached in the line and t the next token. Each pass moves pos past the piece
    // it adds, so the pieces joined together give the line back.
    size_t pos = 0, t = 0;
    bool ok = true;
    while (pos < sjis.size()) {
        if (sjis[pos] == ' ' || sjis[pos] == '\t') {
            size_t e = pos;
            while (e < sjis.size() && sjis[e] == sjis[pos]) ++e;
            line.pieces.push_back(piece_of(Kind::space, sjis.substr(pos, e - pos), ""));
            pos = e;
            continue;
        }
        std::string surface, features;
        if (t < tokens.size()) {
            size_t tab = tokens[t].find('\t');
            surface = convert(tokens[t].substr(0, tab), "CP932", "UTF-8", ok);
            features = tab == std::string::npos ? "" : tokens[t].substr(tab + 1);
            ++t;
        }
        // Also reached when the tokens have run out, because surface is then empty. After one
        // mismatch the later tokens are dropped, as their places in the line are no longer known.
        if (!ok || surface.empty() || sjis.compare(pos, surface.size(), surface) != 0) {
            // The rest, character by character.
            t = tokens.size();
            size_t n = is_sjis_lead(static_cast<uint8_t>(sjis[pos])) && pos + 1 < sjis.size() ? 2 : 1;
            line.pieces.push_back(piece_of(Kind::other, sjis.substr(pos, n), ""));
            pos += n;
            continue;
        }
        typing::Piece p = token_piece(surface, features);
        // Only pieces that came from a token count as words, not spaces or the characters of the
        // fallback.
        ++line.words;
        line.pieces.push_back(p);
        pos += surface.size();
    }
    for (const auto& p : line.pieces) line.text += p.text;
    // One entry for each gap between characters, both ends included: pieces of 2 and 3 characters
    // give 6 entries, with 0, 2 and 5 true.
    line.boundary.assign(line.text.size() + 1, false);
    size_t at = 0;
    line.boundary[0] = true;
    for (const auto& p : line.pieces) {
        at += p.text.size();
        line.boundary[at] = true;
    }
    return line;
}

// ---- the editor on this thread, the user on another -----------------------------

std::mutex lock;
// Serves both directions, the editor asking for a key and the user handing keys over, so each wait
// tests its own condition.
std::condition_variable changed;
bool wants_key = false;
std::vector<uint16_t> keys_given;
bool finished = false;
long lines_at_last_key = 0;
long most_lines_a_key = 0;
long predicted_at_last_key = 0;
long most_predicted_a_key = 0;   // lines of jisyo.prd alone

long lines_read() { return dictionary_lines + static_cast<long>(PredictionFile.lines_read); }

long keys_after_end = 0;

// Called on the editor's thread when it wants a key, and holds it there until press brings some.
// While it waits, the user's thread can read the LCD and the text without the editor changing
// them.
bool supply_key() {
    std::unique_lock<std::mutex> l(lock);
    if (finished) {
        // The user has gone, yet the editor asks on (a save that failed
        // leaves F3's question): it is answered no, and the run fails.
        if (++keys_after_end > 20) std::abort();
        // Calls alternate between n and F3, and the twenty-first aborts, so that a stuck editor
        // cannot keep the run going for ever.
        keyboard_push(keys_after_end % 2 ? pc_keys::for_char('n') : pc_keys::function_key(3, 0));
        return true;
    }
    long now = lines_read();
    // The lines read since the last request are charged to the keys given then; keys handed over
    // in one press count together as one.
    if (now - lines_at_last_key > most_lines_a_key) most_lines_a_key = now - lines_at_last_key;
    lines_at_last_key = now;
    long predicted = static_cast<long>(PredictionFile.lines_read);
    if (predicted - predicted_at_last_key > most_predicted_a_key) most_predicted_a_key = predicted - predicted_at_last_key;
    predicted_at_last_key = predicted;
    wants_key = true;
    changed.notify_all();
    changed.wait(l, [] { return !keys_given.empty(); });
    for (uint16_t k : keys_given) keyboard_push(k);
    keys_given.clear();
    wants_key = false;
    return true;
}

// Hands keys to the waiting editor and, with wait_after, returns only when it asks again, so the
// caller then sees the result of the keys. keys must not be empty, since supply_key waits for a
// non-empty list.
void press(const std::vector<uint16_t>& keys, bool wait_after = true) {
    std::unique_lock<std::mutex> l(lock);
    changed.wait(l, [] { return wants_key; });
    keys_given = keys;
    // Cleared here and not left to supply_key: otherwise the wait below could see the old request
    // and return before the editor had taken the keys.
    wants_key = false;
    changed.notify_all();
    if (wait_after) changed.wait(l, [] { return wants_key; });
}

typing::Screen screen() {
    LcdText text;
    lcd_text_read(glyphs, lcd_memory(), text);
    typing::Screen s;
    // Row 6 is the one below the six text rows. The user calls this between presses, while the
    // editor is held in supply_key.
    for (int c = 0; c < lcd_text_cols; ++c) s.status += static_cast<char32_t>(text.cells[6][c]);
    return s;
}

// Each part of the text is a document of its own: the editor saves only
// over a file it knows.
char document_name[32];
int documents = 0;

void open_new_document() {
    std::snprintf(document_name, sizeof document_name, "T%04d.TXT", ++documents);
    // A file left by an earlier run would otherwise be there under the same name.
    std::remove(document_name);
    std::snprintf(DocumentNames.arg_name, sizeof DocumentNames.arg_name, "%.12s", document_name);
    std::snprintf(DocumentNames.base_name, sizeof DocumentNames.base_name, "%.12s", document_name);
    std::snprintf(DocumentNames.save_name, sizeof DocumentNames.save_name, "%.12s", document_name);
    reset_text_state();
    new_document();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 || (std::strcmp(argv[1], "off") != 0 && std::strcmp(argv[1], "on") != 0)) {
        std::fprintf(stderr, "usage: typing_bench off|on ROOT LINES MECAB SAVED\n");
        return 2;
    }
    const bool prediction = std::strcmp(argv[1], "on") == 0;
    const std::string root = argv[2];
    std::vector<std::string> lines = split(read_file(argv[3]), '\n');
    std::vector<std::string> mecab = split(read_file(argv[4]), '\n');
    font = read_file(root + "/c/font/elisa100.fnt");
    lcd_glyphs_from_font(glyphs, reinterpret_cast<const uint8_t*>(font.data()), font.size());

    // The documents are new ones in the editor's own form.
    unsetenv("LC_ALL");
    // LC_ALL and LC_CTYPE take precedence over LANG, so both must go for the setting below to
    // count.
    unsetenv("LC_CTYPE");
    setenv("LANG", "C", 1);
    test_set_machine_root(root.c_str());
    // Documents are saved under bare names, so they land in this folder. LINES and MECAB have been
    // read by now; a relative SAVED is opened later and is taken from here.
    if (chdir((root + "/work").c_str()) != 0) {
        std::perror("typing_bench: the machine root has no work folder");
        return 2;
    }
    // Each run starts with prediction off, as a first start does; F5 turns
    // it on.
    std::remove((root + "/c/dic/predict.cfg").c_str());
    open_font();
    open_dictionary();
    open_prediction();
    alloc_text();
    if (prediction && PredictionState.file_status != prediction_file_ok) {
        std::fprintf(stderr, "typing_bench: no usable jisyo.prd in %s/c/dic\n", root.c_str());
        return 2;
    }

    std::vector<typing::Line> typed;
    std::vector<std::string> sjis_lines;
    {
        size_t m = 0;
        bool ok = true;
        for (const std::string& l : lines) {
            std::vector<std::string> tokens;
            // m runs on through the whole output: each line takes the tokens up to its EOS, and
            // the step after the loop passes the EOS itself.
            for (; m < mecab.size() && mecab[m] != "EOS"; ++m) tokens.push_back(mecab[m]);
            ++m;
            std::string sjis = convert(l, "CP932", "UTF-8", ok);
            // Tested only after the line's tokens are consumed, so that skipping a line does not
            // shift the tokens of those that follow. A skipped line is missing from the expected
            // text too.
            if (!ok) continue;
            sjis_lines.push_back(sjis);
            typed.push_back(make_line(sjis, tokens));
        }
    }

    typing::Counts counts;
    std::string saved;
    test_on_key_wanted(supply_key);
    std::thread user([&] {
        typing::Keyboard kb{[](const std::vector<uint16_t>& k) { press(k); }, screen};
        if (prediction) press({pc_keys::function_key(5, 0)});
        for (size_t i = 0; i < typed.size(); ++i) {
            typing::type_line(typed[i], prediction, kb, counts);
            // A document holds 16000 bytes: the text is saved in parts.
            bool last = i + 1 == typed.size();
            // Tested after a whole line, so a document at exactly 12000 bytes still takes another
            // one, which has the remaining 4000 bytes to fit in.
            if (last || TextBuffer.text_length > 12000) {
                press({pc_keys::function_key(2, 0)});
                press({pc_keys::for_char('y')});
                // Must be set before F3 ends main_loop, because main tests it right after and
                // would open another document. The last F3 is not waited for, as no further
                // request is expected; the others wait until the next document asks for a key.
                if (last) finished = true;
                press({pc_keys::function_key(3, 0)}, !last);
            }
        }
        if (typed.empty()) {
            finished = true;
            press({pc_keys::function_key(3, 0)}, false);
        }
    });
    open_new_document();
    for (;;) {
        main_loop();
        // Read before open_new_document changes document_name; the parts are joined in the order
        // they were typed.
        saved += read_file(document_name);
        if (finished) break;
        open_new_document();
    }
    // The counts are written by the user's thread and may be read only after this.
    user.join();
    test_on_key_wanted(nullptr);

    // The saved text against the lines typed.
    std::string expected;
    for (const std::string& s : sjis_lines) expected += s + "\r\n";
    bool ok = true;
    std::string utf8;
    {
        std::string lf;
        // Drops a carriage return only when a line feed follows; one standing alone stays visible
        // in SAVED.
        for (size_t i = 0; i < saved.size(); ++i)
            if (!(saved[i] == '\r' && i + 1 < saved.size() && saved[i + 1] == '\n')) lf += saved[i];
        utf8 = convert(lf, "UTF-8", "CP932", ok);
    }
    FILE* out = std::fopen(argv[5], "wb");
    if (out) {
        std::fwrite(utf8.data(), 1, utf8.size(), out);
        std::fclose(out);
    }
    // Compares the Shift-JIS bytes themselves, not the UTF-8 copy, so the conversion for SAVED has
    // no part in the verdict.
    const bool same = saved == expected && keys_after_end == 0;
    std::printf("%s keys %ld characters %ld words %ld picked %ld picks %ld other %ld lines_read %ld most_a_key %ld most_prediction_a_key %ld\n",
                argv[1], counts.keys, counts.characters, counts.words, counts.words_picked, counts.picks,
                counts.other_characters, lines_read(), most_lines_a_key, most_predicted_a_key);
    if (!same) {
        std::fprintf(stderr, "typing_bench: the document saved with prediction %s differs from the text typed\n",
                     argv[1]);
        return 1;
    }
    return 0;
}
