// jisyo.prd, opened and checked at start-up and read line by line through
// a window of prediction_window_bytes kept in a static block.
#include "dictionary/prediction.h"

#include <cstring>

#include "platform/platform.h"

// Opens jisyo.prd, checks its header and index against the file's real size, and then hands out
// single lines by file offset. open_prediction_file must succeed first: it fills PredictionFile,
// whose offsets callers pass to read_prediction_line. Lines come out of one static window, which
// load refills from the wanted offset when the line might not lie wholly inside it.
PredictionFileRecord PredictionFile;

namespace {

uint8_t PredictionWindow[prediction_window_bytes];

const char* const prediction_paths[] = {
    "c:\\dic\\jisyo.prd", "a:\\dic\\jisyo.prd", "d:\\dic\\jisyo.prd"};
const char file_mark[] = "MIBRPRD1";
constexpr int header_bytes = 20;

// Low byte first: 26 01 00 00 (hex) gives 0x126, 294. The casts come before the shifts so that a
// high top byte is not shifted into an int's sign.
uint32_t le32(const uint8_t* b) {
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// The window is marked empty before the seek, so after a failure no old bytes pass for those at
// pos. Near the file's end a short read just leaves window_end lower.
bool load(int32_t pos) {
    PredictionFileRecord& p = PredictionFile;
    p.window_start = pos;
    p.window_end = pos;
    if (fseek(p.file, pos, SEEK_SET) != 0) return false;
    size_t got = fread(PredictionWindow, 1, prediction_window_bytes, p.file);
    p.window_end = static_cast<int32_t>(pos + static_cast<int32_t>(got));
    return got > 0;
}

// With file null again, read_prediction_line answers -1 whatever the half-filled index holds.
int16_t damaged() {
    fclose(PredictionFile.file);
    PredictionFile.file = nullptr;
    return prediction_file_damaged;
}

}  // namespace

int16_t open_prediction_file() {
    PredictionFileRecord& p = PredictionFile;
    if (p.file) fclose(p.file);
    // Clearing the window bounds too keeps a reopened file from being served bytes of the one
    // before.
    p = PredictionFileRecord{};
    for (const char* path : prediction_paths) {
        p.file = dos_open(path, "rb");
        if (p.file) break;
    }
    if (!p.file) return prediction_file_missing;

    uint8_t head[header_bytes];
    if (fread(head, 1, header_bytes, p.file) != header_bytes || memcmp(head, file_mark, 8) != 0) return damaged();
    uint32_t count = le32(head + 8);
    uint32_t next_start = le32(head + 12);
    uint32_t next_end = le32(head + 16);
    // The last record only ends a stretch, so fewer than two give none.
    if (count < 2 || count > prediction_index_capacity) return damaged();
    if (fseek(p.file, 0, SEEK_END) != 0) return damaged();
    long size = ftell(p.file);
    if (size < 0 || size > 0x7fffffffL) return damaged();
    p.file_end = static_cast<int32_t>(size);

    if (fseek(p.file, header_bytes, SEEK_SET) != 0) return damaged();
    // Word lines start right after the index: with 3 records, at 20 + 18 = 38.
    const uint32_t first_line = header_bytes + 6 * count;
    uint32_t last = first_line;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t r[6];
        if (fread(r, 1, 6, p.file) != 6) return damaged();
        uint32_t off = le32(r + 2);
        // Stretches follow each other from the first line on, within the file.
        if (off < last || off > static_cast<uint32_t>(size)) return damaged();
        last = off;
        p.keys[i] = static_cast<uint16_t>(r[0] | (r[1] << 8));
        p.offsets[i] = static_cast<int32_t>(off);
    }
    if (p.offsets[0] != static_cast<int32_t>(first_line)) return damaged();
    // The next-word section must reach exactly to the file's end, so lost or added bytes are
    // noticed.
    if (next_start < last || next_end < next_start || next_end != static_cast<uint32_t>(size)) return damaged();
    p.index_count = static_cast<uint16_t>(count);
    p.next_start = static_cast<int32_t>(next_start);
    p.next_end = static_cast<int32_t>(next_end);
    // Every stretch's lines end in LF: a file cut short or written over
    // shows here.
    char line[prediction_line_size];
    if (p.offsets[0] < p.offsets[1]) {
        if (read_prediction_line(line, p.offsets[0], p.offsets[1]) == -1 || !strchr(line, ' ')) return damaged();
    }
    if (p.next_start < p.next_end) {
        if (read_prediction_line(line, p.next_start, p.next_end) == -1 || !strchr(line, '\t')) return damaged();
    }
    // The lines read for these checks are not counted.
    p.lines_read = 0;
    return prediction_file_ok;
}

int32_t read_prediction_line(char* out, int32_t pos, int32_t end) {
    PredictionFileRecord& p = PredictionFile;
    out[0] = '\0';
    if (!p.file || pos < 0 || pos >= end) return -1;
    // A line's length is unknown beforehand, so room for the longest is asked for: at pos 4000
    // with a window of 0 to 4096 and a distant end, 4256 is wanted and the window is reloaded from
    // 4000.
    int32_t want_end = pos + prediction_line_size;
    if (want_end > end) want_end = end;
    if (pos < p.window_start || want_end > p.window_end) {
        if (!load(pos)) return -1;
    }
    ++p.lines_read;
    int n = 0;
    int32_t q = pos;
    while (q < end && q < p.window_end) {
        uint8_t b = PredictionWindow[q - p.window_start];
        ++q;
        if (b == '\n') {
            out[n] = '\0';
            return q;
        }
        // Bytes past the 255th are dropped, but reading goes on to the LF so that the offset
        // returned begins the next line.
        if (n < prediction_line_size - 1) out[n++] = static_cast<char>(b);
    }
    // A line without its LF: the file is not as it was written.
    out[0] = '\0';
    return -1;
}
