// The cell pass's work on one visited cell besides its ground tile (collect_cell, declared with the
// frame's passes), in this order: light and darkness on the light map; the ambience counts and the
// odd cave sound; the cell's map objects into drawList and flatSpriteQueue (flat ground pictures
// straight into the ground cache); deployment-zone markers; the visible figures.
//
// Map data is checked as it is read: a chain walk stops at a bad index or after as many steps as
// there are map objects; graphic ids, complex and definition indexes are looked up in their tables
// and skipped when outside them. A full list drops further entries for this frame.
#pragma once

#include <cstdint>

// The screen offset of a type-29 object packed into its three parameter bytes: bits 12..23 and
// 0..11 of p1 * 65536 + p2 * 256 + p3 as signed 12-bit values.
struct PackedOffset {
  int32_t dx, dy;
};
PackedOffset unpack_offset(uint8_t p1, uint8_t p2, uint8_t p3);
