// Frame tables and the animation cache. A frame table is a small level-heap record: byte kind,
// byte first frame count, then one sprite pointer (Addr32) per direction and frame place; the
// pointer of direction i, frame j lies at 2 + (i * places + j) * 4. Its kind follows from the
// record's directions D and frame count F:
//   D 6:  F 1 -> 2 (1 place), F <= 2 -> 3 (2), F 3 -> 4 (3), F 4..6 -> 5 (6), F 7..12 -> 11 (12)
//   D 12: F <= 6 -> 13 (6);  D 8: F <= 12 -> 10 (12);  D 12: F 7..12 -> 14 (12)
// any other shape gets no table. F is the largest frame count of the record's directions, so no
// direction overruns its places. The cache pairs up to 2500 animation ids with their tables, so
// each animation is built once per level.
#pragma once

#include <cstdint>

#include "battle/troops/troop_records.h"
#include "data/ghlib.h"

constexpr int kAnimCacheSize = 2500;

extern int16_t animCacheCount;
extern int16_t animCacheIds[kAnimCacheSize];
extern uint8_t* animCacheTables[kAnimCacheSize];

struct FrameTableShape {
  int kind;    // 0: no table
  int places;  // frame places per direction
  int bytes;   // whole table
};
FrameTableShape frame_table_shape(int directions, int frames);

// Builds a frame table on the level heap for an animation record; sprites come from grfmap through
// `window` (null pointers outside it), or from grfmap's data view for a null window (null pointers
// unless the archive is mapped whole). Null for a shape without a table or no heap.
uint8_t* build_frame_table(const uint8_t* record, const LibWindow* window);

// A roster picture's table of a standing animation, its sprites read one by one from grfmap's
// files into the level heap: 6 directions with up to 6 frames (kinds 2..5, every frame), 12
// directions with up to 12 (kinds 13 and 14, the first frame of each direction). Null otherwise.
uint8_t* build_picture_table(const uint8_t* record);

// Binds animation slot `slot` (0..19; 10..19 the hero set) of `figure` to the record's table, from
// the cache when the record's id is cached; a record of 0 directions takes cache entry 0. A figure
// or slot of -1 or no record empties the cache.
void bind_figure_animation(int figure, int slot, const uint8_t* record, int troopSlot);
// The same for a figure record that is not (yet) in the figure table (the save-game load). Slots
// 10..19 need a record that holds the hero set: class 'q' or marks bit 3; otherwise nothing.
void bind_figure_animation_record(Figure* figure, int slot, const uint8_t* record, int troopSlot);
// The same with the sprites taken from grfmap's data view, which must be mapped whole (the camp
// screens and the save-game load); frames stay null otherwise.
void bind_figure_animation_from_archive(int figure, int slot, const uint8_t* record);
void bind_figure_animation_record_from_archive(Figure* figure, int slot, const uint8_t* record);

// Binds every animation slot that each member of the troop in `slot` has (20 slots when its first
// figure is a hero record, else 10) to its record in the animation buffer (figure c, slot s at
// (c * 20 + s) * 1239).
void bind_troop_animations(int slot, const uint8_t* anims);

void reset_anim_cache();
