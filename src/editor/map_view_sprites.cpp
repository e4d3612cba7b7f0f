/*
 * Finds the sprites of tile elements, object graphics and troop figures and draws them through a
 * row of the sprite draw table. A lookup answers an unusable index with null, which
 * draw_sprite_row accepts, so callers can pass results straight on. Object frames go through one
 * memo for the whole file, which works only while an ObjectSpriteMemo lives; otherwise each
 * request goes to object_sprite.
 */
#include "editor/map_view_sprites.h"

#include <algorithm>
#include <vector>

#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/tile_elements.h"
#include "editor/unit_library.h"
#include "editor/unit_views.h"
#include "editor/view_grid.h"

namespace {

// Sprites a view holds for facings: one per direction, or 8 x 12 for the eight-direction kind.
constexpr uint8_t kEightDirectionKind = 10;
constexpr int kSixDirectionSprites = 6;

// The object sprites found while an ObjectSpriteMemo lives: an entry holds when its stamp is the
// memo's generation, so that a new redraw forgets the last one's entries without clearing them.
constexpr int kMemoFrames = 16;
// The two vectors run parallel: a graphic's frame is entry graphic * 16 + frame, so graphic 3,
// frame 2 is entry 50. New stamps are 0, which is never the generation while a scope lives, so a
// fresh entry counts as not yet looked up.
struct SpriteMemo {
  std::vector<const RleSprite*> sprites;
  std::vector<uint32_t> stamps;
  uint32_t generation = 0;
  int depth = 0;
};
SpriteMemo memo;

const RleSprite* memo_object_sprite(int32_t graphic, int32_t frame) {
  // What the table has no room for, such as frame 16 or a graphic added after the scope began,
  // bypasses the memo instead of failing.
  if (memo.depth == 0 || graphic < 0 || frame < 0 || frame >= kMemoFrames ||
      static_cast<size_t>(graphic) * kMemoFrames >= memo.sprites.size())
    return object_sprite(graphic, frame);
  const size_t at = static_cast<size_t>(graphic) * kMemoFrames + static_cast<size_t>(frame);
  // A null result is stamped too, so a graphic without a sprite is also looked up just once per
  // scope.
  if (memo.stamps[at] != memo.generation) {
    memo.sprites[at] = object_sprite(graphic, frame);
    memo.stamps[at] = memo.generation;
  }
  return memo.sprites[at];
}

}  // namespace

ObjectSpriteMemo::ObjectSpriteMemo() {
  // An inner scope only raises the depth; a new generation here would throw away what the outer
  // one has found.
  if (memo.depth++ != 0) return;
  if (++memo.generation == 0) {  // the stamps wrapped: none may pass for the new generation
    std::fill(memo.stamps.begin(), memo.stamps.end(), 0);
    memo.generation = 1;
  }
  const size_t entries = static_cast<size_t>(std::max(objectGraphicCount, 0)) * kMemoFrames;
  if (memo.sprites.size() < entries) {
    memo.sprites.resize(entries);
    memo.stamps.resize(entries, 0);
  }
}

ObjectSpriteMemo::~ObjectSpriteMemo() { --memo.depth; }

int32_t animation_frame(int32_t frameCount) {
  if (mainAnimation == 0 || frameCount < 2) return 0;
  // The remainder takes the sign of the tick: tick -1 with 4 frames gives -1, which becomes frame
  // 3.
  const int32_t f = editorFrame.animationTick % frameCount;
  return f < 0 ? f + frameCount : f;
}

const RleSprite* tile_frame_sprite(int32_t element, bool animated) {
  if (element < 0 || element >= tileElementCount || static_cast<size_t>(element) >= tileElements.size()) return nullptr;
  const TileElement& e = tileElements[static_cast<size_t>(element)];
  const int32_t frame = animated ? animation_frame(e.frameCount) : 0;
  return frame < kMaxTileFrames ? e.frames[frame] : nullptr;
}

const RleSprite* object_frame_sprite(int32_t graphic, bool animated) {
  if (graphic < 0 || graphic >= objectGraphicCount || static_cast<size_t>(graphic) >= objectGraphics.size())
    return nullptr;
  const int32_t frame = animated ? animation_frame(objectGraphics[static_cast<size_t>(graphic)].frame_count()) : 0;
  return memo_object_sprite(graphic, frame);
}

const RleSprite* object_lib_sprite(int32_t lib) {
  if (lib < 0 || lib >= kObjectLibNumbers) return nullptr;
  return object_frame_sprite(objectByLibNumber[lib], false);
}

const ObjectType* object_type_of(int32_t lib) {
  if (lib < 0 || static_cast<size_t>(lib) >= objectTypes.size()) return nullptr;
  return &objectTypes[static_cast<size_t>(lib)];
}

int32_t object_layer_of(const ObjectType& type) {
  if (type.objectClass >= kObjectClassSlots) return -1;
  const int32_t layer = layerOfClass[type.objectClass];
  return layer >= 0 && layer < kObjectClassSlots ? layer : -1;
}

const RleSprite* troop_figure_sprite(int32_t unitType, int32_t member, uint8_t facing) {
  if (unitType < 0 || unitType >= unitTypeCount || static_cast<size_t>(unitType) >= unitTypes.size()) return nullptr;
  if (member < 0 || member >= kMaxTroopFigures) return nullptr;
  const size_t figure = unitTypes[static_cast<size_t>(unitType)].figureList[member];
  if (figure >= figureViews.size()) return nullptr;
  // Only the figure's first view is used. Its kind decides how many facings may be read:
  // kUnitViewSprites for kind 10, otherwise 6, so that facing 6 then gives null.
  const UnitView* view = figureViews[figure][0];
  if (view == nullptr) return nullptr;
  const int sprites = view->kind == kEightDirectionKind ? kUnitViewSprites : kSixDirectionSprites;
  return facing < sprites ? view->sprites[facing] : nullptr;
}

void draw_sprite_row(int row, int32_t x, int32_t y, const RleSprite* sprite) {
  if (sprite == nullptr) return;
  sprite_drawer(row, *sprite)(x, y, sprite, row == SDT_ROW_LEVEL ? kFadedLevel : 0);
}

BaseSpriteMetrics base_sprite_metrics() {
  const RleSprite* s = tile_frame_sprite(0, false);
  if (s == nullptr) return {kCellPixelWidth, 0, 0};
  return {sprite_width(*s), read_le16(s->hotX), read_le16(s->hotY)};
}
