// Start-up of the dictionary: the index read into memory, the dictionary
// opened for update, the window block taken.
#include "dictionary/dict_files.h"

#include "dictionary/dict_search.h"
#include "platform/platform.h"

DictIndexRecord DictIndex;
FILE* DictFile = nullptr;
uint8_t* DictWindow = nullptr;

namespace {

const char* const index_paths[] = {
    "c:\\dic\\jisyo.idx", "a:\\dic\\jisyo.idx", "d:\\dic\\jisyo.idx"};
const char* const dictionary_paths[] = {
    "c:\\dic\\jisyo.dic", "a:\\dic\\jisyo.dic", "d:\\dic\\jisyo.dic"};

// The first of the three folders where the file opens; null when none does.
FILE* open_first(const char* const* paths, const char* mode) {
    for (int i = 0; i < 3; ++i) {
        FILE* f = dos_open(paths[i], mode);
        if (f) return f;
    }
    return nullptr;
}

[[noreturn]] void fail(const char* message) {
    fputs(message, stdout);
    dos_exit(-1);
}

// Records past the table's room are left unread: the last record kept then
// serves as the end of the stretch before it.
int16_t read_index(FILE* f) {
    int16_t n = 0;
    uint8_t b[6];
    while (n < dict_index_capacity && fread(b, 1, 6, f) == 6) {
        DictRecord& r = DictIndex.records[n];
        r.key = static_cast<uint16_t>(b[0] | (b[1] << 8));
        r.offset = static_cast<int32_t>(static_cast<uint32_t>(b[2]) |
                                        (static_cast<uint32_t>(b[3]) << 8) |
                                        (static_cast<uint32_t>(b[4]) << 16) |
                                        (static_cast<uint32_t>(b[5]) << 24));
        ++n;
    }
    return n;
}

}  // namespace

void open_dictionary() {
    FILE* idx = open_first(index_paths, "rb");
    if (!idx) fail("ERROR --- cannot open JISYO.IDX !!\n");
    DictIndex.dict_index_count = read_index(idx);
    fclose(idx);

    DictFile = open_first(dictionary_paths, "rb+");
    if (!DictFile) fail("ERROR --- cannot open JISYO.DIC !!\n");

    DictWindow = static_cast<uint8_t*>(dos_allocate(dict_window_bytes));
    if (!DictWindow) {
        fclose(DictFile);
        DictFile = nullptr;
        fail("ERROR --- cannot allocate 26K !!\n");
    }
    reset_window();
}
