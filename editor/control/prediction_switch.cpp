// Prediction on and off, its remembered state, and the next-word row the
// main loop shows after a commit.
#include "control/prediction_switch.h"

#include <cstring>

#include "control/status.h"
#include "display/frame_buffer.h"
#include "display/text_rows.h"
#include "platform/platform.h"
#include "text/editing.h"
#include "text/text_buffer.h"

// Keeps prediction's on/off state and runs the cycle that offers the next words. A commit stores
// its word and marks an offer as due; before the next key is read, the main loop turns that into a
// row of words, and the key then either takes one by its digit or takes the row down. A word taken
// this way is itself a commit, so offers chain. PredictionRow.shown decides whether digits pick
// words or are ordinary text.
PredictionStateRecord PredictionState;

namespace {

// Beside the user's dictionary; "1" or "0".
const char state_path[] = "c:\\dic\\predict.cfg";
// The words committed lately, kept while learning (F4) is on.
const char recent_path[] = "c:\\dic\\jisyo.rcn";
char recent_buffer[prediction_recent_text_size];

const char on_text[] = "\x81\x79\x97\x5c\x91\xaa\x4f\x4e\x81\x7a";             // 【予測ON】
const char off_text[] = "\x81\x79\x97\x5c\x91\xaa\x4f\x46\x46\x81\x7a";        // 【予測OFF】
const char missing_text[] =
    "\x81\x79\x97\x5c\x91\xaa\x8e\xab\x8f\x91\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x7a";  // 【予測辞書がありません】
const char damaged_text[] =
    "\x81\x79\x97\x5c\x91\xaa\x8e\xab\x8f\x91\x82\xaa\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7"
    "\x81\x7a";  // 【予測辞書が壊れています】

const char* file_message(int16_t status) {
    return status == prediction_file_missing ? missing_text : damaged_text;
}

// A missing or empty file reads as off: fgetc on an empty one gives EOF, which is not '1'.
bool remembered_on() {
    FILE* f = dos_open(state_path, "rb");
    if (!f) return false;
    int c = fgetc(f);
    fclose(f);
    return c == '1';
}

void remember(uint16_t on) {
    const char c = on ? '1' : '0';
    dos_replace_file(state_path, &c, 1);
}

// Reads at most the buffer's size; without a file the list stays as forget_recent left it in
// open_prediction.
void load_recent() {
    FILE* f = dos_open(recent_path, "rb");
    if (!f) return;
    size_t n = fread(recent_buffer, 1, sizeof recent_buffer, f);
    fclose(f);
    recent_from_text(recent_buffer, n);
}

void hide_row() {
    PredictionRow.shown = 0;
    clear_status();
}

}  // namespace

// Runs before the graphics mode is set, so a message is only stored here, for
// prediction_before_key to show. When the file cannot be used, on stays 0 but the state file keeps
// its '1', so the next start tries again.
void open_prediction() {
    PredictionState = PredictionStateRecord{};
    PredictionRow = PredictionRowRecord{};
    forget_recent();
    PredictionState.file_status = open_prediction_file();
    load_recent();
    if (!remembered_on()) return;
    if (PredictionState.file_status == prediction_file_ok)
        PredictionState.on = 1;
    else
        PredictionState.start_message = file_message(PredictionState.file_status);
}

void toggle_prediction() {
    PredictionStateRecord& s = PredictionState;
    s.next_due = 0;
    if (s.on) {
        s.on = 0;
    } else {
        // The file may have been put right since the start.
        if (s.file_status != prediction_file_ok) s.file_status = open_prediction_file();
        // Returns before remember, so a failed switch-on leaves the state file as it was.
        if (s.file_status != prediction_file_ok) {
            show_status(file_message(s.file_status));
            return;
        }
        s.on = 1;
    }
    show_status(s.on ? on_text : off_text);
    remember(s.on);
}

void prediction_committed(const char* word, const char* reading) {
    PredictionStateRecord& s = PredictionState;
    if (!s.on) return;
    learn_recent(word, reading);
    // As the dictionary's order: kept in the file only while learning is on.
    if (EditorFlags.learning == 1) dos_replace_file(recent_path, recent_buffer, recent_text(recent_buffer));
    size_t n = strlen(word);
    // A word too long for last_word is stored as empty, and an empty word makes no offer due.
    if (n >= sizeof s.last_word) n = 0;
    memcpy(s.last_word, word, n);
    s.last_word[n] = '\0';
    s.next_due = n > 0;
}

void prediction_passed() { PredictionState.next_due = 0; }

void prediction_before_key() {
    PredictionStateRecord& s = PredictionState;
    if (s.start_message) {
        show_status(s.start_message);
        s.start_message = nullptr;
    }
    if (!s.on || !s.next_due) return;
    s.next_due = 0;
    predict_next(s.last_word);
    uint8_t text[prediction_row_text_size];
    int16_t n = prediction_row_text(text, 26);
    if (PredictionRow.shown == 0) return;
    int16_t shown = PredictionRow.shown;
    host_status_row_shows(status_shows_prediction, shown, shown);
    // Drawn directly: show_status would zero PredictionRow.shown, and the digits would no longer
    // take words.
    draw_text_row(text, n, status_row, whole_row_mode);
    PredictionRow.shown = shown;
}

bool prediction_take_key(const Key& key) {
    PredictionRowRecord& row = PredictionRow;
    if (!PredictionState.on || row.shown == 0) return false;
    const uint16_t a = key.ascii;
    // With three words shown, '1' to '3' give offered[0] to offered[2] and '4' falls through.
    // Tested before kana mode, so there too a digit takes a word first.
    if (a >= '1' && a < '1' + row.shown) {
        PredictionWord w = row.offered[a - '1'];
        hide_row();
        insert_text(w.word);
        prediction_committed(w.word, w.reading);
        return true;
    }
    // A letter opens a composition, which draws over the row.
    if (EditorFlags.kana_mode != 0 && a >= 0x21 && a <= 0x7E) {
        row.shown = 0;
        return false;
    }
    hide_row();
    return false;
}
