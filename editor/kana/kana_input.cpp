// The kana input line: reads keys from the first printable one until the
// composition is inserted, converted or dropped.
#include <cstring>

#include "control/key_reading.h"
#include "control/prediction_switch.h"
#include "dictionary/conversion.h"
#include "display/char_codes.h"
#include "display/frame_buffer.h"
#include "kana/kana_input.h"
#include "kana/romaji_table.h"
#include "platform/platform.h"
#include "text/editing.h"

namespace {

constexpr uint8_t key_tab = 0x09;
constexpr uint8_t key_backspace = 0x08;
constexpr uint8_t key_enter = 0x0D;
constexpr uint8_t key_esc = 0x1B;
constexpr uint8_t key_space = 0x20;
constexpr uint8_t scan_tab = 0x0F;      // with ASCII 0: Shift+Tab
constexpr uint8_t scan_f1 = 0x3B;       // F1, F2, F3: help, save, quit
constexpr uint8_t scan_f3 = 0x3D;

// A composition this long is inserted before a key adds to it: one key adds
// at most three bytes, so kana_text and composition stay within 40.
constexpr size_t full_line = 38;
constexpr int romaji_size = 8;          // at most three are ever pending
constexpr int typed_size = 57;          // 56 keys and a NUL

const char hiragana_n[] = "\x82\xf1";            // ん
const char small_tsu[] = "\x82\xc1";             // っ
// Characters that, typed first, close the composition when a letter follows.
const char closing_leaders[] = "0123456789*+/-`\\,.[{";

// What one kana_input call keeps besides the shared record.
struct PendingInput {
    char romaji[romaji_size];
    int romaji_length;
    char typed[typed_size];
    int typed_length;
    int close_on_letter;
};

// F1, F2 and F3 act only outside a composition: the host is told that one
// was left unused.
void tell_if_session_key(uint8_t ascii, uint8_t scan) {
    if (ascii == 0 && scan >= scan_f1 && scan <= scan_f3) host_composition_key_ignored();
}

void start_afresh(PendingInput& in) {
    KanaInputLineRecord& line = KanaInputLine;
    line.kana_text[0] = '\0';
    line.kana_bytes = 0;
    line.kana_count = 0;
    line.composition[0] = '\0';
    in.romaji[0] = '\0';
    in.romaji_length = 0;
    in.typed[0] = '\0';
    in.typed_length = 0;
    in.close_on_letter = 0;
}

void blank_status_row() { show_composition(""); }

// composition <- kana_text + romaji.
void compose_line(const PendingInput& in) {
    KanaInputLineRecord& line = KanaInputLine;
    size_t n = std::strlen(line.kana_text);
    std::memcpy(line.composition, line.kana_text, n);
    size_t room = sizeof line.composition - 1 - n;
    size_t r = static_cast<size_t>(in.romaji_length) < room ? in.romaji_length : room;
    std::memcpy(line.composition + n, in.romaji, r);
    line.composition[n + r] = '\0';
}

// composition <- kana_text + romaji, shown with its mark.
void show_line(const PendingInput& in) {
    compose_line(in);
    if (PredictionState.on)
        show_composition_row(KanaInputLine.composition, KanaInputLine.kana_text);
    else
        show_composition(KanaInputLine.composition);
}

// A digit while prediction offers words: the word goes into the text in
// place of the kana, and the composition ends.
bool take_offered(uint8_t a) {
    PredictionRowRecord& row = PredictionRow;
    if (!PredictionState.on || row.shown == 0 || a < '1' || a >= '1' + row.shown) return false;
    PredictionWord w = row.offered[a - '1'];
    blank_status_row();
    KanaInputLine.kana_text[0] = '\0';
    KanaInputLine.kana_bytes = 0;
    KanaInputLine.kana_count = 0;
    insert_text(w.word);
    prediction_committed(w.word, w.reading);
    return true;
}

uint8_t upper(uint8_t a) { return (a >= 'a' && a <= 'z') ? static_cast<uint8_t>(a - 'a' + 'A') : a; }

// Every letter but U keeps a pending close; U (and anything else) clears it.
bool keeps_close(uint8_t a) {
    uint8_t u = upper(a);
    return u >= 'A' && u <= 'Z' && u != 'U';
}

bool is_consonant(uint8_t c) {
    uint8_t u = upper(c);
    return u >= 'A' && u <= 'Z' && std::strchr("AEIOU", u) == nullptr;
}

void drop_first_romaji(PendingInput& in) {
    std::memmove(in.romaji, in.romaji + 1, static_cast<size_t>(in.romaji_length));
    in.romaji_length--;
}

// Inserts the composition exactly as the line shows it, pending romaji and
// all, and starts the next one empty.
void commit_as_shown(PendingInput& in) {
    insert_text(KanaInputLine.composition);
    blank_status_row();
    start_afresh(in);
}

// A word-final n the user has finished typing is ん, as the n rule makes it
// before a consonant; the line then shows it as such.
void settle_final_n(PendingInput& in) {
    if (in.romaji_length != 1 || in.romaji[0] != 'n') return;
    in.romaji[0] = '\0';
    in.romaji_length = 0;
    append_kana(hiragana_n, 'n');
    compose_line(in);
}

// A printable key: it joins the pending romaji, which become kana as soon as
// they spell an entry.  A closed-off or full composition goes into the text
// first and the key begins the next one.
void add_typed_char(PendingInput& in, uint8_t a) {
    if (!keeps_close(a)) in.close_on_letter = 0;
    if (in.close_on_letter || std::strlen(KanaInputLine.composition) >= full_line) commit_as_shown(in);

    if (in.romaji_length < romaji_size - 1) {
        in.romaji[in.romaji_length++] = static_cast<char>(a);
        in.romaji[in.romaji_length] = '\0';
    }
    if (in.typed_length < typed_size - 1) {
        in.typed[in.typed_length++] = static_cast<char>(a);
        in.typed[in.typed_length] = '\0';
    }
    if (in.typed_length == 1 && std::strchr(closing_leaders, a) != nullptr) in.close_on_letter = 1;

    const char* p = lookup_romaji(in.romaji);
    if (p == in.romaji) {
        if (in.romaji[0] == 'n') {
            // n before a letter that cannot follow it: the n is ん.
            drop_first_romaji(in);
            append_kana(hiragana_n, 'n');
        } else if (in.romaji[0] == in.romaji[1]) {
            // A doubled consonant: the first is っ.
            drop_first_romaji(in);
            append_kana(small_tsu, 't');
        }
        p = lookup_romaji(in.romaji);
    }
    if (p != nullptr) {
        append_kana(p, in.romaji[0]);
        in.romaji[0] = '\0';
        in.romaji_length = 0;
    }
    show_line(in);
}

// Takes back one romaji character or the last piece; true when the line is
// left empty and closes.
bool take_back(PendingInput& in) {
    KanaInputLineRecord& line = KanaInputLine;
    if (in.romaji_length > 0) {
        in.romaji[--in.romaji_length] = '\0';
    } else if (line.kana_count > 0) {
        line.kana_count--;
        line.kana_bytes = line.kana_start[line.kana_count];
        line.kana_text[line.kana_bytes] = '\0';
    }
    // typed keeps what the remaining kana were spelled with: it is cut back
    // to a vowel, a non-letter or nothing.
    if (in.typed_length > 0) {
        in.typed_length--;
        while (in.typed_length > 0 && is_consonant(static_cast<uint8_t>(in.typed[in.typed_length - 1])))
            in.typed_length--;
        in.typed[in.typed_length] = '\0';
    }
    show_line(in);
    return line.composition[0] == '\0';
}

bool line_is_empty(const PendingInput& in) {
    return KanaInputLine.kana_text[0] == '\0' && in.romaji_length == 0;
}

bool is_printable(uint8_t a) { return a > key_space && a <= 0x7E; }

// A lead byte with its trail byte typed ahead with it (an input method's
// character) goes into the text; a lone one is ignored.
void insert_double_byte(uint8_t lead) {
    char pair[3];
    if (is_sjis_lead(lead) && read_trail_byte(lead, pair)) insert_text(pair);
}

// A double-byte character typed at once while composing: the line goes in
// as shown, the character after it.  False for a lone lead byte.
bool insert_double_byte_after(PendingInput& in, uint8_t lead) {
    char pair[3];
    if (!read_trail_byte(lead, pair)) return false;
    settle_final_n(in);
    commit_as_shown(in);
    insert_text(pair);
    return true;
}

// The composition that begins with the key first, up to its end.
void compose(uint8_t first) {
    KanaInputLineRecord& line = KanaInputLine;
    PendingInput in;
    start_afresh(in);
    Key key{0, first};
    for (;;) {
        uint8_t a = static_cast<uint8_t>(key.ascii);
        uint8_t s = static_cast<uint8_t>(key.scan);

        if (a == key_tab) {
            if (in.typed_length > 0) {
                toggle_katakana();
                show_line(in);
                in.close_on_letter = 1;
            }
        } else if (a == 0 && s == scan_tab) {
            if (in.typed_length > 0) {
                widen_text(in.typed);
                insert_text(in.typed);
                blank_status_row();
                return;
            }
        } else if (a == key_esc) {
            blank_status_row();
            return;
        } else if (a == key_backspace) {
            if (take_back(in)) return;
        } else if (a == key_space) {
            settle_final_n(in);
            if (line.kana_bytes != 0) {
                uint8_t r = convert();
                if (r > key_space) {
                    // The conversion inserted its text; r begins the next
                    // composition.
                    start_afresh(in);
                    prediction_passed();
                    if (!is_printable(r)) {
                        // A byte beyond ASCII begins no composition: the
                        // line closes, without the committed text left
                        // showing as if it were still waiting.  A
                        // double-byte character typed at once follows the
                        // converted text.
                        blank_status_row();
                        insert_double_byte(r);
                        return;
                    }
                    add_typed_char(in, r);
                } else if (r == key_esc) {
                    show_composition(line.kana_text);
                } else if (r == key_backspace) {
                    show_composition(line.kana_text);
                    if (take_back(in)) return;
                } else if (r == key_enter) {
                    blank_status_row();
                    return;
                } else if (line_is_empty(in)) {
                    return;
                }
            }
        } else if (is_printable(a)) {
            if (take_offered(a)) return;
            add_typed_char(in, a);
        } else if (a == key_enter) {
            settle_final_n(in);
            blank_status_row();
            // The kana go in from a copy: the record is empty, and in step
            // with itself, while a refused insertion waits on its message.
            char kana[kana_text_size];
            std::memcpy(kana, line.kana_text, sizeof kana);
            line.kana_text[0] = '\0';
            line.kana_bytes = 0;
            line.kana_count = 0;
            widen_text(kana);
            insert_text(kana);
            prediction_committed(kana, kana);
            lcd_refresh();
            return;
        } else if (is_sjis_lead(a) && insert_double_byte_after(in, a)) {
            return;
        } else if (line_is_empty(in)) {
            // A control byte, a key without ASCII, or a byte beyond ASCII
            // that the line cannot compose.
            return;
        } else {
            tell_if_session_key(a, s);
        }
        key = read_key();
    }
}

}  // namespace

void kana_input(uint8_t first) {
    KanaInputLine.open = 1;
    compose(first);
    KanaInputLine.open = 0;
}
