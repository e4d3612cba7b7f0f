// The pieces in which an object of a cell is drawn, by the same rule in every picture of the map:
// a cell's phase p (0..4; any other value counts as 0) picks the part row of its object types. The
// first object of a cell in phase p != 0 is replaced by part 0 of that row, placed at the row's
// offset (partDx [p][0], partDy [p][0]); any other object stands at its own offset (objectX,
// objectY). Every object with more than one part adds parts 1..partCount-1 of row p that are not
// -1, at (partDx [p][0] + partDx [p][k], partDy [p][0] + partDy [p][k]), each in the draw layer of
// its own type. Offsets are from the cell's object origin.
#pragma once

#include <cstdint>

#include "editor/editor_cell.h"
#include "render/blit/rle_sprite.h"

constexpr int kMaxObjectPieces = 4;  // the object (or its phase part) and up to three further parts

struct ObjectPiece {
  const RleSprite* sprite;
  int32_t x;
  int32_t y;
  int32_t layer;    // draw layer; -1 when the type's class has none
  int32_t typeLib;  // library number of the piece's object type
};

// The phase of a cell as the pictures read it.
int cell_object_phase(const EditorCell& cell);
// The pieces of object i of a cell whose object origin is (ox, oy), in drawing order; `animated`
// takes the animated frame of the object itself (parts always show frame 0). Returns how many were
// written to `out` (0 when the object's graphic or type is not loaded).
int object_pieces(const EditorCell& cell, int i, int32_t ox, int32_t oy, bool animated,
                  ObjectPiece (&out)[kMaxObjectPieces]);
