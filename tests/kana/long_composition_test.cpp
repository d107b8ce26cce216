// Long runs of typed keys: after every key the composition stays within its
// buffers, and a key either changes what the line shows or, on a full line,
// first puts exactly what it showed into the text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/font.h"
#include "kana/kana_input.h"
#include "platform/linux/test_hooks.h"
#include "text/text_buffer.h"

namespace {

// Feeds at least 150 keys of one repeated filler to the input line and inspects the state between
// keys. The key-read hook calls observe, which checks the record and stores a snapshot of document
// and composition; the test then compares neighbouring snapshots. The hook cannot end the test
// itself, so failures gather in broken and are examined after kana_input returns.
uint8_t test_font[ram_font_bytes];
uint8_t test_text[text_capacity];

struct Seen {
    std::string document;
    std::string composition;
};
std::vector<Seen> seen;   // after each key but the last
std::vector<std::string> broken;

std::string document() {
    return std::string(reinterpret_cast<const char*>(TextBuffer.text), TextBuffer.text_length - 2);
}

void check_record() {
    const KanaInputLineRecord& line = KanaInputLine;
    // strnlen keeps the scan inside the array even if the terminator has been overwritten.
    const size_t text = strnlen(line.kana_text, sizeof line.kana_text);
    const size_t shown = strnlen(line.composition, sizeof line.composition);
    if (text != line.kana_bytes) broken.push_back("kana_bytes is not the length of kana_text");
    if (text > 40 || shown > 40) broken.push_back("text or composition past 40 bytes");
    if (line.kana_count > 38) broken.push_back("more than 38 pieces");
    if (std::strncmp(line.composition, line.kana_text, text) != 0)
        broken.push_back("composition does not begin with kana_text");
    for (int i = 0; i < line.kana_count; ++i) {
        // A piece ends where the next one starts, and the last ends at kana_bytes. Requiring start
        // < end also rules out empty pieces.
        const uint16_t end = i + 1 < line.kana_count ? line.kana_start[i + 1] : line.kana_bytes;
        if (line.kana_start[i] >= end) broken.push_back("piece starts not increasing");
    }
}

// Runs when the next key is being read, so it sees what the key before it left behind.
void observe() {
    check_record();
    seen.push_back({document(), KanaInputLine.composition});
}

class LongComposition : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_platform();
        test_clear_keys();
        RamFont = test_font;
        TextBuffer.text = test_text;
        reset_text_state();   // the cursor back at the start
        clear_text();
        seen.clear();
        broken.clear();
        test_on_key_read(observe);
    }
    void TearDown() override {
        test_on_key_read(nullptr);
        test_clear_keys();
    }
};

TEST_F(LongComposition, EveryKeyIsShownOrCommittedAsShown) {
    struct Filler {
        const char* keys;
        bool leads_close;   // a digit or mark may open a line that a letter closes
    };
    const Filler fillers[] = {
        {"tsu", false}, {"ltu", false}, {"shi", false}, {"kya", false}, {"ja", false},
        {"wi", false},  {"kka", false}, {"xtsu", false}, {"q", false},  {"1", false},
        {"n1", true},   {"nq", false},  {"nn", false},  {"kK", false},  {"nka", false},
        {"N", false},   {"-a", true},   {"a1", true},   {"ntsu", false}, {"tts", false},
    };
    for (const Filler& f : fillers) {
        const char* filler = f.keys;
        SCOPED_TRACE(filler);
        // Each filler needs an empty document, an empty snapshot list and a fresh hook; the
        // fixture's own SetUp ran only once for the whole loop.
        SetUp();
        std::string keys;
        while (keys.size() < 150) keys += filler;
        std::vector<uint16_t> queue;
        for (size_t i = 1; i < keys.size(); ++i) queue.push_back(static_cast<uint8_t>(keys[i]));
        queue.push_back(0x1C0D);   // Enter
        test_queue_keys(queue);
        kana_input(static_cast<uint8_t>(keys[0]));
        EXPECT_EQ(test_keys_left(), 0u);
        EXPECT_EQ(broken, std::vector<std::string>{});
        // The first key is passed directly and causes no read, while the closing Enter does, so
        // the two cancel out and seen[i] is the state after keys[i].
        ASSERT_EQ(seen.size(), keys.size());

        int commits = 0;
        for (size_t i = 1; i < seen.size(); ++i) {
            const Seen& before = seen[i - 1];
            const Seen& after = seen[i];
            if (after.document == before.document) {
                EXPECT_NE(after.composition, before.composition) << "key " << i << " had no effect";
                continue;
            }
            ++commits;
            // A line that closes because it is full must have held at least 38 of its 40 bytes.
            // Fillers with leads_close may commit sooner.
            if (!f.leads_close) {
                EXPECT_GE(before.composition.size(), 38u) << "key " << i;
            }
            EXPECT_EQ(after.document, before.document + before.composition) << "key " << i;
            // The new line may hold only what the closing key brought with it, at most 4 bytes,
            // and nothing of the committed line.
            EXPECT_LE(after.composition.size(), 4u) << "key " << i;
        }
        // Even slow fillers overflow twice: 150 keys of "ltu" make 50 っ, or 100 bytes, against 40
        // per line.
        EXPECT_GE(commits, 2);
        // Enter puts the rest in.
        EXPECT_GT(document().size(), seen.back().document.size());
    }
}

}  // namespace
