// The main frame's timed and measured work: the 70 ms tool tick (animation counter and scrolling at
// the screen's edges), the mouse wheel, the view buffer that follows the window's size, and the
// autosave interval.
#pragma once

#include <cstdint>

constexpr int32_t kToolTickMs = 70;
constexpr int32_t kWheelStep = 120;

// One tool tick: every third raises animationTick (and repaints the map view when mainAnimation is
// on). While mouseScroll is on and the editor is active, a cursor on a screen edge moves the view
// one cell towards it (both directions in a corner); a move that would leave the map is not made
// at all. The cursor comes from frameView().cursor_position, the edges from screenEdges.
void tool_tick();

// viewScrollY -= delta / 120 (towards zero), kept inside the map; the map view is repainted.
void scroll_by_wheel(int32_t delta);

// The view buffer for a main window client area of clientWidth x clientHeight with the toolbar and
// status bar heights: each side + 1 rounded down to a multiple of 4 (never below 0), the buffer
// allocated anew, viewColumns and viewRows the whole cells it holds.
void layout_view_buffer(int32_t clientWidth, int32_t clientHeight, int32_t toolbarHeight, int32_t statusHeight);

// Milliseconds between autosaves: 0 (no timer) when autosave is off or its interval is not
// positive; intervals too long for a 32-bit timer are cut to the longest one.
int32_t autosave_interval_ms();
