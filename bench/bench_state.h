// An editor set up in memory for benchmarks: a document, a font, a
// dictionary, and a snapshot that puts it back between iterations.
#pragma once

#include <cstdint>
#include <string>

// Loads doc as the document (at most 16000 bytes) with the cursor at line 0,
// column 0 and the window drawn.
void bench_open_document(const std::string& doc);
// Writes a dictionary (Shift-JIS bytes) to a temporary machine root and
// opens it.
void bench_open_dictionary(const std::string& idx, const std::string& dic);

// Saves and restores the text, the line table, the view, the flags and the
// frame buffer.
void bench_snapshot();
void bench_restore();

// Counting what one key costs: LCD refreshes (from the controller's port
// writes) and rows drawn (calls of draw_text_row).
void bench_count_start();
int bench_refreshes();
int bench_rows_drawn();

// A document of 25-character lines two bytes short of the 16000-byte limit;
// and one of 1025 display lines.
std::string full_document();
std::string many_lines_document();
// 600 short lines that differ from each other, so that a scroll changes
// what every row shows.
std::string numbered_document();
