#include "fuzz_editor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/document.h"
#include "control/document_names.h"
#include "control/main_loop.h"
#include "control/prediction_switch.h"
#include "control/startup.h"
#include "dictionary/dict_files.h"
#include "dictionary/dict_search.h"
#include "display/font.h"
#include "display/text_rows.h"
#include "kana/kana_input.h"
#include "platform/linux/test_hooks.h"
#include "platform/encoding/document_encoding.h"
#include "support/harness.h"
#include "support/plain_layout.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/text_buffer.h"

namespace {

std::string root;
std::string dictionary_idx;
std::string dictionary_dic;
std::jmp_buf keys_used_up;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void write_host(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) broken("cannot write a fixture file");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

bool read_host(const std::string& path, std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    return true;
}

// The text model as every key must find it; the line table held to the
// plain layout whole, or around the window, where a key changes it.
void check_text_model(bool whole_table = true) {
    const uint16_t length = TextBuffer.text_length;
    const uint8_t* text = TextBuffer.text;
    if (length < 2 || length > text_limit + 2) broken("text_length out of range");
    if (text[length - 2] != '\r' || text[length - 1] != '\n') broken("closing CR LF missing");
    if (ViewState.cursor_byte > length - 2) broken("cursor past the closing CR");
    if (ViewState.cursor_line < ViewState.top_line ||
        ViewState.cursor_line >= ViewState.top_line + text_rows)
        broken("cursor outside the window");
    uint16_t p = 0;
    for (int i = 0; i <= LineTable.laid_through; ++i) {
        const uint16_t start = LineTable.line_start[i];
        if (i > 0 && start <= LineTable.line_start[i - 1]) broken("line starts not increasing");
        if (start > length - 2) broken("line starts past the closing CR");
        while (p < start) p = static_cast<uint16_t>(p + char_bytes_at(p));
        if (p != start) broken("line starts inside a character");
    }
    const std::string layout = whole_table ? plain_layout_mismatch()
                                           : plain_layout_mismatch(ViewState.top_line - 1,
                                                                   ViewState.top_line + text_rows + 1);
    if (!layout.empty()) broken(("the line table is not the text's layout: " + layout).c_str());
}

// The kana line's record within its buffers: the text no longer than 40
// bytes and its pieces, the composition beginning with the text.
void check_kana_line() {
    const KanaInputLineRecord& line = KanaInputLine;
    const size_t text = strnlen(line.kana_text, sizeof line.kana_text);
    if (text != line.kana_bytes || text > kana_text_size - 1) broken("kana_bytes out of step with kana_text");
    if (strnlen(line.composition, sizeof line.composition) > kana_text_size - 1) broken("composition too long");
    if (std::strncmp(line.composition, line.kana_text, text) != 0) broken("composition without kana_text");
    if (line.kana_count > 38 || line.kana_count > line.kana_bytes) broken("kana_count out of range");
    for (int i = 0; i < line.kana_count; ++i) {
        const uint16_t end = i + 1 < line.kana_count ? line.kana_start[i + 1] : line.kana_bytes;
        if (line.kana_start[i] >= end || (i == 0 && line.kana_start[0] != 0)) broken("kana pieces out of order");
    }
}

void check_at_key() {
    check_text_model(false);
    check_kana_line();
}

void keys_ran_out() { std::longjmp(keys_used_up, 1); }

void remove_root() { std::system(("rm -rf '" + root + "'").c_str()); }

void setup() {
    static bool done = false;
    if (done) return;
    done = true;
    char dir[] = "/tmp/mibr-fuzz-XXXXXX";
    if (!mkdtemp(dir)) broken("no temporary folder");
    root = dir;
    std::atexit(remove_root);
    for (const char* sub : {"/c", "/c/font", "/c/dic", "/work"})
        if (mkdir((root + sub).c_str(), 0755) != 0) broken("cannot make the machine root");
    write_host(root + "/c/font/elisa100.fnt", test_font_bytes());
    Dictionary d = make_dictionary(default_dictionary_lines());
    dictionary_idx = d.idx;
    dictionary_dic = d.dic;
    write_host(root + "/c/dic/jisyo.idx", d.idx);
    write_host(root + "/c/dic/jisyo.dic", d.dic);
    // Words for prediction (F5), so that keys reach its rows and picks.
    write_host(root + "/c/dic/jisyo.prd",
               make_prediction({"かな 仮名 D", "かんじ 漢字 F", "かんじ 感じ C", "か\t/仮名 かな/漢字 かんじ/"},
                               {"漢字\t/の の/を を/", "の\t/漢字 かんじ/"}));
    test_set_machine_root(root.c_str());
    open_font();
    open_dictionary();
    alloc_text();
    test_on_key_read(check_at_key);
    test_on_keys_exhausted(keys_ran_out);
}

// Opens the dictionary files again after a test rewrote them, keeping the
// window block taken at set-up, and makes the next look-up read the file.
void reopen_dictionary() {
    uint8_t* window = DictWindow;
    if (DictFile) std::fclose(DictFile);
    DictFile = nullptr;
    open_dictionary();
    if (DictWindow != window) std::free(DictWindow);
    DictWindow = window;
    WindowState.window_start = -1;
    WindowState.window_end = -1;
}

void reopen_font() {
    uint8_t* old = RamFont;
    close_font();
    open_font();
    if (RamFont != old) std::free(old);
}

void name_document(const char* name) {
    std::snprintf(DocumentNames.arg_name, sizeof DocumentNames.arg_name, "%s", name);
    std::snprintf(DocumentNames.base_name, sizeof DocumentNames.base_name, "%s", name);
    std::snprintf(DocumentNames.save_name, sizeof DocumentNames.save_name, "%s", name);
}

// Documents are named relative to the current folder, so each run works in
// the machine's folder and gives the caller's back on return (the fuzzer
// reads its corpus by relative paths).
class InWorkFolder {
public:
    InWorkFolder() {
        if (!getcwd(saved_, sizeof saved_)) broken("no current folder");
        if (chdir((root + "/work").c_str()) != 0) broken("cannot enter the work folder");
    }
    ~InWorkFolder() {
        if (chdir(saved_) != 0) broken("cannot return to the caller's folder");
    }

private:
    char saved_[4096];
};

void fresh_editor() {
    test_clear_keys();
    test_reset_platform();
    reset_text_state();
    // Prediction off, nothing learned, as at a first start.
    std::remove((root + "/c/dic/predict.cfg").c_str());
    std::remove((root + "/c/dic/jisyo.rcn").c_str());
    open_prediction();
}

// Keys of the editor's key tables, as the BIOS gives them.
const uint16_t known_keys[] = {
    0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400,  // F1-F10
    0x4800, 0x5000, 0x4B00, 0x4D00, 0x4900, 0x5100, 0x4700, 0x4F00, 0x5200, 0x5300,  // cursor pad
    0x011B, 0x1C0D, 0x0F09, 0x0F00, 0x0E08, 0x3920,                                  // Esc Enter Tab S-Tab BS Space
    0x2E03, 0x2004, 0x2F16, 0x1205, 0x1414, 0x1709, 0x2308, 0x320D,                  // Ctrl+C D V E T I H M
    0x1579, 0x316E, 0x1559, 0x314E,                                                  // y n Y N
    0x1E61, 0x3062, 0x2E63, 0x2064, 0x1265, 0x2166, 0x2267, 0x2368, 0x1769, 0x246A,  // a-j
    0x256B, 0x266C, 0x326D, 0x316E, 0x186F, 0x1970, 0x1071, 0x1372, 0x1F73, 0x1474,  // k-t
    0x1675, 0x2F76, 0x1177, 0x2D78, 0x1579, 0x2C7A,                                  // u-z
    0x1E41, 0x2548, 0x314E, 0x0231, 0x0332, 0x0B30, 0x332C, 0x342E, 0x0C2D, 0x1A5B,  // A K N 1 2 0 , . - [
    0x2B5C, 0x297E, 0x0D2B, 0x352F, 0x0221, 0x0940, 0x1A7B, 0x0C5F,                  // \ ~ + / ! @ { _
};
constexpr size_t known_count = sizeof known_keys / sizeof known_keys[0];

// Bytes from F0h up take the next byte as a raw ASCII byte without a scan
// code (what Alt and the keypad give); every other byte picks a known key.
std::vector<uint16_t> decode_keys(const uint8_t* data, size_t size) {
    std::vector<uint16_t> keys;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] >= 0xF0 && i + 1 < size)
            keys.push_back(data[++i]);
        else
            keys.push_back(known_keys[data[i] % known_count]);
    }
    return keys;
}

// Runs the main loop on keys until it quits or the keys are used up.
void run_main_loop(const std::vector<uint16_t>& keys) {
    test_queue_keys(keys);
    if (setjmp(keys_used_up) == 0) main_loop();
    test_clear_keys();
    check_text_model();
}

// After the run, a file that the editor saved without changes since holds
// exactly the document.
void check_saved(const char* name) {
    std::string saved;
    if (EditorFlags.modified != 0 || !read_host(root + "/work/" + name, saved)) return;
    const uint16_t n = static_cast<uint16_t>(TextBuffer.text_length - 2);
    if (saved.size() != n || std::memcmp(saved.data(), TextBuffer.text, n) != 0)
        broken("saved file differs from the document");
}

// A document room bytes short of its limit, the cursor at its start: every
// insertion moves the whole text, and long compositions meet the limit.
void nearly_full_document(uint16_t room) {
    static const char line[] = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6 text\t1234\r\n";   // 日本語の文
    const uint16_t n = static_cast<uint16_t>(text_limit - room);
    for (uint16_t i = 0; i < n; ++i) TextBuffer.text[i] = static_cast<uint8_t>(line[i % (sizeof line - 1)]);
    set_text_length(n);
    set_cursor(0, 0);
    redraw_window(redraw_all);
}

const char sample_document[] =
    "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\r\n"   // 日本語の文
    "a\tb\tc\rlone CR\nlone LF\r\n"
    "\xb1\xb2\xb3 half-width\r\n"
    "\x98\x9f\x98\xa0 level 2\r\n"                   // 弌丐
    "abcdefghijklmnopqrstuvwxyz0123456789\r\n";

}  // namespace

int fuzz_keys(const uint8_t* data, size_t size) {
    setup();
    InWorkFolder here;
    fresh_editor();
    std::remove((root + "/work/FUZZ.TXT").c_str());
    std::remove((root + "/work/#backup#.$$$").c_str());
    name_document("FUZZ.TXT");
    if (size > 0 && (data[0] & 2)) {
        nearly_full_document(data[0] >> 2);
    } else if (size > 0 && (data[0] & 1)) {
        const size_t n = sizeof sample_document - 1;
        std::memcpy(TextBuffer.text, sample_document, n);
        set_text_length(static_cast<uint16_t>(n));
        set_cursor(0, 0);
        redraw_window(redraw_all);
    } else {
        new_document();
    }
    if (size > 0) run_main_loop(decode_keys(data + 1, size - 1));
    check_saved("FUZZ.TXT");
    return 0;
}

int fuzz_document(const uint8_t* data, size_t size) {
    setup();
    InWorkFolder here;
    fresh_editor();
    size = std::min<size_t>(size, text_limit);
    const std::string doc(reinterpret_cast<const char*>(data), size);
    write_host(root + "/work/DOC.TXT", doc);
    std::remove((root + "/work/OUT.TXT").c_str());
    name_document("DOC.TXT");
    // A UTF-8 or LF file is loaded in the editor's form; one that form
    // cannot hold is refused before anything is shown.
    std::string editor;
    DocumentForm form;
    ConversionFailure failure;
    if (!file_to_editor_form(data, size, EncodingChoice::automatic, &editor, &form, &failure) ||
        editor.size() > text_limit)
        return 0;
    load_document();
    if (TextBuffer.text_length != editor.size() + 2 || std::memcmp(TextBuffer.text, editor.data(), editor.size()) != 0)
        broken("loaded text differs from the file");
    check_text_model();
    void (*moves[])() = {text_end, page_up, cursor_up, cursor_left, line_home, page_down,
                         cursor_right, cursor_down, line_end, text_start, page_down, cursor_right};
    for (auto move : moves) {
        move();
        check_text_model();
    }
    name_document("OUT.TXT");
    if (save_document() != 0) broken("save failed");
    std::string saved;
    if (!read_host(root + "/work/OUT.TXT", saved) || saved != doc) broken("saved file differs");
    return 0;
}

namespace {

// Learning reorders candidates inside a line: every stretch between two LF
// bytes of the original file keeps its bytes, only their order may change.
void check_only_reordered(const std::string& before, const std::string& after) {
    if (before.size() != after.size()) broken("learning changed the length of jisyo.dic");
    size_t start = 0;
    while (start < before.size()) {
        size_t end = before.find('\n', start);
        end = end == std::string::npos ? before.size() : end + 1;
        std::string a = before.substr(start, end - start);
        std::string b = after.substr(start, end - start);
        if (a != b) {
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (a != b) broken("learning changed bytes outside a reordering of one line");
        }
        start = end;
    }
}

void type(std::vector<uint16_t>& keys, const char* s) {
    for (; *s; ++s) keys.push_back(static_cast<uint8_t>(*s));
}

}  // namespace

int fuzz_dictionary(const uint8_t* data, size_t size) {
    setup();
    InWorkFolder here;
    fresh_editor();
    size_t idx_size = 0;
    if (size >= 2) idx_size = (data[0] | data[1] << 8) % (size - 1);
    const size_t body = size >= 2 ? 2 : size;
    const std::string idx(reinterpret_cast<const char*>(data + body), idx_size);
    const std::string dic(reinterpret_cast<const char*>(data + body + idx_size), size - body - idx_size);
    write_host(root + "/c/dic/jisyo.idx", idx);
    write_host(root + "/c/dic/jisyo.dic", dic);
    reopen_dictionary();

    name_document("DICT.TXT");
    new_document();
    EditorFlags.learning = 1;
    const uint16_t space = 0x3920, enter = 0x1C0D, up = 0x4800, left = 0x4B00, right = 0x4D00,
                   esc = 0x011B;
    std::vector<uint16_t> keys;
    for (const char* reading : {"kana", "kanji", "nihongo", "henkan", "watashi", "kaku", "a", "ka"}) {
        type(keys, reading);
        keys.insert(keys.end(), {space, space, up, space, left, space, right, space, space, enter});
        type(keys, reading);
        keys.insert(keys.end(), {space, space, space, space, space, space, esc, esc});
    }
    run_main_loop(keys);
    std::fflush(DictFile);
    std::string after;
    if (!read_host(root + "/c/dic/jisyo.dic", after)) broken("jisyo.dic vanished");
    check_only_reordered(dic, after);
    return 0;
}

int fuzz_font(const uint8_t* data, size_t size) {
    setup();
    InWorkFolder here;
    fresh_editor();
    size = std::min<size_t>(size, 64 * 1024);
    write_host(root + "/c/font/elisa100.fnt", std::string(reinterpret_cast<const char*>(data), size));
    reopen_font();
    name_document("FONT.TXT");
    new_document();
    insert_text(sample_document);
    // Every level-2 kanji row, some codes past the font, and the status row.
    static const uint8_t codes[] = "\x98\x9f\x9f\xfc\xe0\x40\xea\xa4\xea\xa3\x81\xf7\x84\xbe\x88\x9f";
    for (int16_t row = 0; row <= status_row; ++row)
        draw_text_row(codes, static_cast<int16_t>(sizeof codes - 1), row, whole_row_mode);
    put_text_row(codes, static_cast<int16_t>(sizeof codes - 1), status_row);
    text_end();
    check_text_model();
    return 0;
}
