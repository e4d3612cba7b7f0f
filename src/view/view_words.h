// The battle view's mode and extent words, which the display reads when it draws a frame and
// re-anchors when it sets a mode (through displayHooks): the view mode word, the map extent of the
// zoomed-out view, and the minimap's size and rectangle on the screen. The battle start sets the
// extent and the minimap for the map.
#pragma once

#include <cstdint>

extern uint32_t viewModeWord;   // VIEW_ZOOMED_OUT (display/hooks.h) selects the zoomed-out view
extern int32_t zoomExtent[4];   // first column, first row, end column, end row
extern int32_t minimapSize[2];  // width and height in pixels, one a cell
extern int32_t minimapRect[4];  // left, top, right, bottom in screen pixels

// All of them 0.
void reset_view_words();
