// The pictures of the unit types' figures: one `UnitView` per animation, decoded from the 1239-byte
// animation records of the unit files (direction count at +35, animation id at +37, frame counts
// from +39, graphic numbers from +87 in rows of 24 per direction). A figure's ten animation slots
// name their views in `figureViews`, beside the figure records, which stay as stored. Figures whose
// animations carry the same positive id share one view through a cache of 2500 entries.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/blit/rle_sprite.h"

constexpr int kAnimationRecordBytes = 1239;
constexpr int kFigureAnimationSlots = 10;
constexpr int kUnitViewCacheSlots = 2500;
constexpr int kUnitViewSprites = 8 * 12;
constexpr int kMaxUnitGraphic = 150000;

struct UnitView {
  uint8_t kind;                                // 2, 3, 4, 5, 11, 13, 14: six sprites, one per direction; 10: 8 x 12
  uint8_t frameCount;                          // as stored
  const RleSprite* sprites[kUnitViewSprites];  // null: no sprite
};

// Where an animation's graphic numbers point: the "grf" archive, or an extra unit's graphics
// block (a key of file positions; the block starts at file position `blockPosition`).
struct UnitGraphics {
  const uint8_t* block = nullptr;  // null: the "grf" archive
  uint64_t blockSize = 0;
  int64_t blockPosition = 0;
};

using FigureViews = std::array<const UnitView*, kFigureAnimationSlots>;
extern std::vector<FigureViews> figureViews;  // indexed like unitTypeFigures

// The kind of view for a direction count and frame count; 0 when none is built.
int unit_view_kind(int directions, int frames);
// Builds (or takes from the cache) the view of `record` for slot `slot` of figure `figure`.
void decode_unit_view(int figure, int slot, const uint8_t* record, const UnitGraphics& graphics);
// Empties the cache; the views stay with their figures.
void clear_unit_view_cache();
// The sprite of graphic `number` of a unit, checked (game_archives.h); null without "grf", for
// numbers from 150,000 and for graphics that are not whole.
const RleSprite* unit_sprite_address(int64_t number, const UnitGraphics& graphics);
// Frees every view and the figure table of views.
void free_unit_views();
