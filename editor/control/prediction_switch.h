// Prediction switched on and off (F5), remembered across runs in a small
// file beside the dictionary; the next-word row after a commit and the
// words it offers taken by their digits.
#pragma once

#include <cstdint>

#include "control/key_reading.h"
#include "dictionary/prediction.h"

struct PredictionStateRecord {
    uint16_t on;
    int16_t file_status;          // what opening jisyo.prd found
    uint16_t next_due;            // a commit ended a composition: offer what follows
    char last_word[prediction_word_size];
    const char* start_message;    // shown once the editor's screen is up
};
extern PredictionStateRecord PredictionState;

// Start-up: jisyo.prd opened, the remembered state read.
void open_prediction();
// F5.
void toggle_prediction();
// A composition put word (read as reading) into the text: learned as
// recent and, when nothing follows at once, its next words are offered.
void prediction_committed(const char* word, const char* reading);
// A new composition began: what the last commit would offer is passed by.
void prediction_passed();
// The main loop, before it waits for a key: the start message, the next
// words after a commit.
void prediction_before_key();
// The main loop, with the key read: a digit while the next words are up
// takes one (true); any other key hides the row (false).
bool prediction_take_key(const Key& key);
