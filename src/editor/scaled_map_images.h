// The two scaled pictures of the whole map, made one map row at a time through a row strip
// (editor/map_strip.h) so that the full-size map never exists in memory. Both are owned by the
// caller; when memory cannot be had they give null.
//
// The overview at s pixels a cell (s >= 1): (mapWidth x s, plus 1 when that is odd) x (mapHeight x
// s) pixels. The s x s block of cell (c, R) takes strip pixel (42 x c + i x (42 / s), j x (34 / s))
// for its pixel (i, j), so at scale 1 a cell is the strip pixel at its top-left corner; a last odd
// column stays black. While overviewVisibility is on, the cells outside the visibility limit are
// tinted black and nothing else, and party 1's deployment area (blue), special area (green) and goal
// area (red) are tinted with their borders.
//
// The level preview, n x n pixels: the map scaled to fit, centred in the other direction, ground and
// objects drawn 10 pixels left of and above the marks, no figures. Each output pixel samples the
// strip at its place plus a random 0..2 pixels in x and y, drawn from a generator of the C run
// time's kind that has a state of its own, started from `seed`: one map and one seed always give the
// same picture, and the editor's shared generator is left alone. Marks: for a level that is not a
// multiplayer level as in the overview (the special area orange) plus each troop's cell, green for a
// troop of party 2's side and yellow for the others; for a multiplayer level the deployment and goal
// areas of parties 1 to 3 only, without visibility limit or troops. A frame of 2 pixels at the left
// and top and 1 pixel at the right and bottom of the picture (inside the centred band) is black.
// Progress "Berechne Preview: n%" goes to the status bar after each map row.
#pragma once

#include <cstdint>

#include "editor/editor_picture.h"

EditorPicturePtr render_overview_image(int32_t scale);
EditorPicturePtr render_level_preview(int32_t size, uint32_t seed);
