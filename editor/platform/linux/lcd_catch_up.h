// When an interactive front end shows the LCD: once the editor waits for
// its next key, or, during longer work, once this long has passed since
// the first change not yet shown.  A key's intermediate states, such as the
// cursor bar erased before it is drawn again, never reach the user.
#pragma once

#include <ctime>

class LcdCatchUp {
public:
    static constexpr long show_after_ms = 40;
    // The LCD changed; true when it is time to show it without waiting
    // for the editor to ask for a key.
    bool changed() {
        const long now = now_ms();
        if (!pending_) {
            pending_ = true;
            since_ms_ = now;
            return false;
        }
        return now - since_ms_ >= show_after_ms;
    }
    bool pending() const { return pending_; }
    // What the front end shows is up to date (or nothing is shown).
    void shown() { pending_ = false; }

private:
    static long now_ms() {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
    }
    bool pending_ = false;
    long since_ms_ = 0;
};
