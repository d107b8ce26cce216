// The conversion dialogue: the longest known stem of the composed kana, its
// candidates stepped through by the space bar, committed into the text.
#include "dictionary/conversion.h"

#include <cstring>

#include "control/key_reading.h"
#include "control/prediction_switch.h"
#include "dictionary/learning.h"
#include "platform/platform.h"
#include "kana/kana_input.h"
#include "text/editing.h"

static_assert(conversion_result_size >= kana_text_size, "a commit inserts the whole kana text");

namespace {

constexpr uint16_t ascii_space = 0x20;
constexpr uint16_t ascii_cr = 0x0D;
constexpr uint16_t scan_up = 0x48;
constexpr uint16_t scan_left = 0x4B;
constexpr uint16_t scan_right = 0x4D;
constexpr uint16_t scan_f1 = 0x3B;      // F1, F2, F3 act only outside a composition
constexpr uint16_t scan_f3 = 0x3D;
constexpr int reading_size = 64;

struct Dialogue {
    int stem;                  // pieces of kana_text taken as the reading
    char reading[reading_size];
    int okuri;                 // 1 while the reading carries its romaji letter
    int16_t walk_mode;
    char* current;             // the candidate shown, or null
    char result[conversion_result_size];
};

int stem_bytes(int stem) { return KanaInputLine.kana_start[stem]; }

// Bytes left after the candidate in the result: the kana past the stem.
int rest_bytes(int stem) { return KanaInputLine.kana_bytes - stem_bytes(stem); }

// reading <- the stem, and its romaji letter (lower case) when okuri is 1.
void build_reading(Dialogue& d) {
    const KanaInputLineRecord& k = KanaInputLine;
    int n = stem_bytes(d.stem);
    if (n > reading_size - 2) n = reading_size - 2;
    memcpy(d.reading, k.kana_text, static_cast<size_t>(n));
    if (d.okuri) {
        char letter = k.kana_key[d.stem];
        if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
        d.reading[n++] = letter;
    }
    d.reading[n] = '\0';
}

// Copies at most what the result holds; the composed kana alone always fit,
// and walk() offers only candidates that fit with the rest.
void set_result(Dialogue& d, const char* a, const char* b) {
    size_t room = sizeof d.result - 1;
    size_t na = strlen(a);
    if (na > room) na = room;
    memcpy(d.result, a, na);
    size_t nb = strlen(b);
    if (nb > room - na) nb = room - na;
    memcpy(d.result + na, b, nb);
    d.result[na + nb] = '\0';
}

void show_current(Dialogue& d) {
    set_result(d, d.current, KanaInputLine.kana_text + stem_bytes(d.stem));
    show_composition(d.result);
    int16_t place, count;
    candidate_place(conversion_result_size - 1 - rest_bytes(d.stem), &place, &count);
    host_status_row_shows(status_shows_candidate, place, count);
}

// Only candidates that fit the result with the rest of the kana are offered.
char* walk(Dialogue& d, int16_t mode) {
    int room = conversion_result_size - 1 - rest_bytes(d.stem);
    return get_candidate_within(d.reading, mode, room);
}

void give_up(Dialogue& d) {
    d.stem = KanaInputLine.kana_count;
    d.okuri = 1;
    d.walk_mode = first_candidate;
    build_reading(d);
    d.current = nullptr;
    set_result(d, KanaInputLine.kana_text, "");
    show_composition(d.result);
    host_status_row_shows(status_shows_candidate, 0, 0);
}

// Looks up from the stem, okuri reading first, shrinking the stem until a
// candidate is found or there is none at all.
void look_up(Dialogue& d) {
    for (;;) {
        if (d.okuri) {
            build_reading(d);
            d.current = walk(d, d.walk_mode);
            if (!d.current) {
                d.okuri = 0;
                d.walk_mode = first_candidate;
                continue;
            }
        } else {
            build_reading(d);
            d.current = walk(d, d.walk_mode);
        }
        d.walk_mode = following_candidate;
        if (!d.current) {
            if (d.stem <= 1) {
                give_up(d);
                return;
            }
            --d.stem;
            d.okuri = 1;
            d.walk_mode = first_candidate;
            continue;
        }
        show_current(d);
        return;
    }
}

void restart_at(Dialogue& d, int stem) {
    d.stem = stem;
    d.okuri = 1;
    d.walk_mode = first_candidate;
    build_reading(d);
    look_up(d);
}

}  // namespace

uint8_t convert() {
    KanaInputLineRecord& k = KanaInputLine;
    if (k.kana_bytes > kana_text_size - 1) k.kana_bytes = kana_text_size - 1;
    if (k.kana_count > kana_pieces - 1) k.kana_count = kana_pieces - 1;
    k.kana_text[k.kana_bytes] = '\0';
    k.kana_start[k.kana_count] = k.kana_bytes;
    k.kana_key[k.kana_count] = ' ';

    Dialogue d{};
    d.stem = k.kana_count;
    show_composition(k.kana_text);
    d.okuri = 1;
    d.walk_mode = first_candidate;
    build_reading(d);
    look_up(d);

    for (;;) {
        Key key = read_key();
        if (key.ascii == ascii_space) {
            look_up(d);
        } else if (key.ascii == 0 && key.scan == scan_up) {
            d.walk_mode = first_candidate;
            if (d.current) {
                d.current = walk(d, previous_candidate);
                if (d.current) show_current(d);
            } else {
                d.okuri = 1;
            }
        } else if (key.ascii == 0 && key.scan == scan_left) {
            if (d.stem > 1) restart_at(d, d.stem - 1);
        } else if (key.ascii == 0 && key.scan == scan_right) {
            if (d.stem < k.kana_count) restart_at(d, d.stem + 1);
        } else if (key.ascii >= 0x20 || key.ascii == ascii_cr) {
            insert_text(d.result);
            if (d.current) learn_candidate(d.current);
            prediction_committed(d.result, k.kana_text);
            return static_cast<uint8_t>(key.ascii);
        } else {
            if (key.ascii == 0 && key.scan >= scan_f1 && key.scan <= scan_f3) host_composition_key_ignored();
            return static_cast<uint8_t>(key.ascii);
        }
    }
}
