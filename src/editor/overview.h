// The overview's picture: the whole map rendered at overviewScale pixels a cell (1..5 from the menu
// items "2 %", "5 %", "8 %", "10 %" and "13 %"), optionally with the visibility limit. It is a
// snapshot: only update_overview_image (on opening the overview and on F5 while it is open) makes
// it anew. The overview window, the map view issue's, shows it and frees it when it closes.
#pragma once

#include <cstdint>

#include "editor/editor_picture.h"

constexpr int32_t kStartOverviewScale = 4;

extern int32_t overviewScale;
extern EditorPicturePtr overviewPicture;  // null while none could be made

// Under the wait cursor: frees the old picture, computes the visibility limit first when
// overviewVisibility is on, and renders the new picture at overviewScale.
void update_overview_image();
// Frees the picture and sets the scale back to its start value.
void reset_overview();
