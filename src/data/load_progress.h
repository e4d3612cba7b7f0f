// The progress lines that the loaders write to the screen in windowed mode: 17-pixel lines in
// columns 300 pixels apart. A line advances to the next column when it would reach the screen's
// last 17 rows; past the third column (x 600) it starts again at x 0. In full-screen mode nothing
// is drawn and the position stays. Callable from any thread; the position is two shared words.
#pragma once

constexpr int kProgressLineHeight = 17;
constexpr int kProgressColumnWidth = 300;
constexpr int kProgressLastColumn = 600;

// Mode 0: write, then advance a line. Mode -2: restart at the top of the column, write, advance.
// Any other mode (-1): write without advancing, so the next text overwrites it.
void show_load_progress(const char* text, int mode);

// The position of the next line.
int load_progress_x();
int load_progress_y();
void reset_load_progress_position();
