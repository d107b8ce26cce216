// Running the real programs in a throw-away machine, and reading back what
// they showed and saved.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Shift-JIS <-> UTF-8, through the host's iconv (CP932).
std::string sjis(const std::string& utf8);
std::string utf8(const std::string& sjis_bytes);

// Text as the LCD shows it, for comparing with Screen::row: every printable
// ASCII character becomes its full-width form ("(y/n)" -> "（ｙ／ｎ）", a
// space -> U+3000), as the editor draws it; everything else stays.
std::string full_width(const std::string& utf8_text);

// A host file's whole content; empty when it cannot be read.
std::string read_whole_file(const std::string& path);
// The names in a host folder, sorted, one a line (a save leaves no
// temporary file behind); empty when the folder cannot be read.
std::string listing(const std::string& host_dir);

// A 240x64 LCD image, as written by snap: and MIBR_SCREEN (plain PBM).
struct Screen {
    bool valid = false;
    std::vector<std::vector<int>> ink;   // [y][x], 1 = ink
    // Reads a PBM file; valid stays false when it cannot be read.
    static Screen load(const std::string& host_path);
    // The same from 1920 bytes of memory, 30 per pixel row: the LCD
    // controller's (bit 0 leftmost, as lcd_memory() gives it) or the frame
    // buffer's (bit 7 leftmost).
    static Screen from_lcd(const uint8_t* lcd_bytes);
    static Screen from_frame_buffer(const uint8_t* frame_bytes);
    int pixel(int x, int y) const;
    // Text row r (0-6) read back through the test font, as UTF-8: every
    // cell at x = 3 + 9c that holds a test glyph gives its character, an
    // empty cell a space; trailing spaces are dropped.  Cells holding ink
    // that is no test glyph give '?'.  ASCII text drawn by the editor reads
    // back full-width (see full_width); a drawn space is U+3000, not ' '.
    std::string row(int r) const;
    // Whether the cursor bar (pixel column 2 + 9c, the nine pixel rows of
    // text row r) is drawn at column c of row r; c = 26 is the place after
    // the last cell of a full row.
    bool cursor_at(int r, int c) const;
    // What the 8x8 glyph area of cell c of row r holds: its JIS code, 0 when
    // blank, -1 for ink that is no test glyph.
    int cell_code(int r, int c) const;
    // All seven rows, each as "|" + row(r) + "\n", for failure messages.
    std::string text() const;
};

// The test font: glyph k carries the JIS code it stands for in its own bits,
// so that Screen::row can read the screen back as text.  Returns the 55024
// bytes of the font file (glyphs 0 to 6877).
std::string test_font_bytes();
constexpr int test_font_last_glyph = 6877;
// The JIS code that glyph k of the test font stands for (0 outside 0..6877).
uint16_t test_glyph_jis(int glyph);
// Reads one 8x8 cell (rows[k] = pixel row k, bit 7 leftmost, as in the font
// file): the JIS code of the test glyph, 0 when blank, -1 for other ink.
int test_glyph_code(const unsigned char rows[8]);

// A dictionary built from UTF-8 lines "reading /cand/cand/"; lines are
// converted to Shift-JIS, grouped by their first character, sorted as the
// editor needs and given an index with a closing end record.
struct Dictionary {
    std::string idx;
    std::string dic;
};
Dictionary make_dictionary(const std::vector<std::string>& utf8_lines);
// Key of the closing index record; it matches no reading.
constexpr uint16_t dictionary_end_key = 0xFFFF;
// The lines of the dictionary that every Machine starts with:
//   かk /書/   かな /仮名/   かんじ /漢字/感じ/幹事/   にほん /日本/二本/
//   にほんご /日本語/   へんかん /変換/返還/   わたし /私/渡し/
std::vector<std::string> default_dictionary_lines();

// The fault tests that an audit runs at full size: a test tries
// audit_size(usual, audit) cases, usual in the suite and audit when
// MIBR_TRUST_AUDIT is set, and audit_count prints what it tried and how
// many failed, as "trust-audit: WHAT<TAB>TRIES<TAB>FAILURES", for
// scripts/trust-audit.sh (and nothing in the suite).
bool trust_audit();
int audit_size(int usual, int audit);
void audit_count(const std::string& what, int tries, int failures);
// The environment a test's run of a real program gets: this process's,
// without its MIBR_* variables and its locale, under LANG=C (so that a new
// document is Shift-JIS with CR LF) unless extra gives LANG, LC_ALL or
// LC_CTYPE; plus extra, which replaces the variables it names.
std::vector<std::string> program_environment(const std::map<std::string, std::string>& extra);
// The same locale for a shell command line: put before the command.
constexpr char default_locale_shell[] = "unset LC_ALL LC_CTYPE; export LANG=C; ";
// Prediction's jisyo.prd from UTF-8 lines, laid out as mkpredict writes it:
// word lines "reading word rank" and lines of a prefix's best words
// "prefix\t/word reading/.../", grouped by their first character under an
// index; next-word lines "word\t/word reading/.../" after them.
std::string make_prediction(std::vector<std::string> word_lines, std::vector<std::string> next_lines);

struct RunResult {
    int status = -1;             // exit status, or -1 when killed by a signal
    std::string out;             // standard output
    std::string err;             // standard error
    Screen screen;               // the LCD when the program ended (MIBR_SCREEN)
    std::vector<std::string> trace;   // MIBR_TRACE lines
    bool timed_out = false;      // killed after running 30 s
    // Status, output, error output, screen rows and trace, for failure
    // messages: EXPECT_EQ(r.status, 0) << r.describe();
    std::string describe() const;
};

// A temporary machine: a MIBR_ROOT with c:\font\elisa100.fnt (the test font)
// and c:\dic\jisyo.idx / jisyo.dic (a small dictionary), and a current
// directory for the document, and XDG_STATE_HOME set to a folder of its own
// while it lives.  Everything is removed by the destructor.
class Machine {
public:
    Machine();
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    std::string root() const;    // host path of MIBR_ROOT
    std::string cwd() const;     // host path of the current directory
    // Host path of a DOS path ("c:\\dic\\jisyo.dic" or a plain name in cwd).
    std::string host(const std::string& dos_path) const;

    void write(const std::string& dos_path, const std::string& bytes);
    std::string read(const std::string& dos_path) const;
    bool exists(const std::string& dos_path) const;
    void remove(const std::string& dos_path);
    void install_dictionary(const Dictionary& d);

    // Runs mibr with args, typing the key script (the MIBR_KEYS language);
    // extra environment variables are added to the run's (and override
    // MIBR_FRONTEND, MIBR_KEYS, MIBR_SCREEN, MIBR_TRACE, MIBR_ROOT).  MIBR_*
    // variables of the test's own environment are not passed on, nor its
    // locale: a run is under LANG=C (a new document Shift-JIS with CR LF)
    // unless env gives LANG, LC_ALL or LC_CTYPE.  Standard
    // input is /dev/null; a run still going after 30 s is killed.  snap:FILE
    // names are relative to cwd(): read them with Screen::load(host("FILE")).
    RunResult run(const std::vector<std::string>& args, const std::string& keys,
                  const std::map<std::string, std::string>& env = {}) const;
    // Runs any program (fontcut, mkdict ...) in cwd, with MIBR_ROOT = root()
    // and the same standard input, output capture and kill as run().
    RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::map<std::string, std::string>& env = {}) const;

private:
    std::string next_file(const std::string& what) const;
    RunResult run_process(const std::string& program, const std::string& argv0,
                          const std::vector<std::string>& args,
                          const std::map<std::string, std::string>& env) const;
    std::string base_;
    mutable std::atomic<int> runs_{0};   // runs may start from several threads
    bool had_state_ = false;
    std::string state_before_;   // XDG_STATE_HOME before this machine
};
