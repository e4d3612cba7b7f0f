/*
 * Composes object pictures in two passes: the first measures a box around the sprites relative to
 * the object's hot spot, the second sizes the picture and draws with the box's corner moved to (0,
 * 0). Measuring has to come first because parts may reach left of or above the object. The
 * animated frame comes from a counter shared by all graphics of one library number, so each
 * animated call moves it on.
 */
#include "editor/compose_object_picture.h"

#include <algorithm>

#include "editor/map_view_sprites.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/palette_state.h"

namespace {

constexpr int32_t kMaxParts = 4;
constexpr int32_t kEmptyPictureSide = 5;
constexpr uint8_t kFootprintPlacement = 2;

struct Box {
  int32_t left, top, right, bottom;

  void cover(int32_t x, int32_t y, const RleSprite& s) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + sprite_width(s));
    bottom = std::max(bottom, y + sprite_height(s));
  }
};

int32_t shown_frame(const ObjectGraphic& g, int32_t lib, bool animate) {
  const int32_t frames = g.frame_count();
  if (!animate || frames <= 1) return 0;
  objectAnimating = true;
  uint8_t& counter = objectFrameCounters[static_cast<size_t>(lib)];
  // With 4 frames a counter of 2 becomes 3, and 3 wraps to 0.
  if (++counter >= frames) counter = 0;
  return counter;
}

// The type's parts 1 .. partCount - 1 that name an object, for a type with a terrain footprint.
int32_t part_count(const ObjectType* type) {
  if (type == nullptr || type->placementKind != kFootprintPlacement) return 0;
  return std::clamp<int32_t>(type->partCount, 0, kMaxParts);
}

}  // namespace

uint16_t backdrop_pixel(uint32_t colour) {
  // Each channel keeps its top five bits, red ending up highest: 0x0000FF gives 0x7C00 and
  // 0xFF0000 gives 0x001F.
  return static_cast<uint16_t>(((colour >> 3) & 0x1F) << 10 | ((colour >> 11) & 0x1F) << 5 | ((colour >> 19) & 0x1F));
}

void compose_object_picture(PalettePicture& picture, int32_t graphic, bool animate, std::optional<uint32_t> backdrop) {
  // Set up front so that every early return below leaves the small black picture.
  picture.reset_black(kEmptyPictureSide, kEmptyPictureSide);
  if (graphic < 0 || graphic >= objectGraphicCount || static_cast<size_t>(graphic) >= objectGraphics.size()) return;
  const ObjectGraphic& g = objectGraphics[static_cast<size_t>(graphic)];
  const int32_t lib = std::clamp(g.lib_number(), 0, kObjectLibNumbers - 1);
  const RleSprite* sprite = object_sprite(graphic, shown_frame(g, lib, animate));
  if (sprite == nullptr) return;
  const ObjectType* type = object_type_of(lib);

  // The hot spot is the origin: a sprite 40 wide with hot spot x 10 spans -10 to 30.
  Box box{-sprite_hot_x(*sprite), -sprite_hot_y(*sprite), sprite_width(*sprite) - sprite_hot_x(*sprite),
          sprite_height(*sprite) - sprite_hot_y(*sprite)};
  const int32_t parts = part_count(type);
  for (int32_t k = 1; k < parts; ++k) {
    const RleSprite* part = type->partIds[0][k] != -1 ? object_lib_sprite(type->partIds[0][k]) : nullptr;
    if (part != nullptr)
      box.cover(type->partDx[0][k] - sprite_hot_x(*part), type->partDy[0][k] - sprite_hot_y(*part), *part);
  }
  const int32_t width = box.right - box.left, height = box.bottom - box.top;
  if (width < 0 || height < 0 || width > kLargestObjectPicture || height > kLargestObjectPicture) return;

  picture.reset_black(PalettePicture::padded(width), PalettePicture::padded(height));
  if (backdrop) std::fill(picture.pixels.begin(), picture.pixels.end(), backdrop_pixel(*backdrop));
  // If a part stretches box.left to -35, the object's hot spot lands at x 35, and a part with dx
  // -30 at x 5.
  draw_sprite_row(SDT_ROW_DEFAULT, -box.left, -box.top, sprite);
  // More than one part implies a type, since part_count gives 0 for null. Without a layer the
  // parts are not drawn, though they have already widened the box.
  const int32_t layer = parts > 1 ? object_layer_of(*type) : -1;
  if (layer < 0 || layer >= objectClassCount) return;
  for (int32_t k = 1; k < parts; ++k)
    if (type->partIds[0][k] != -1)
      draw_sprite_row(SDT_ROW_DEFAULT, -box.left + type->partDx[0][k], -box.top + type->partDy[0][k],
                      object_lib_sprite(type->partIds[0][k]));
}

void compose_plain_object_picture(PalettePicture& picture, int32_t graphic) {
  picture.reset_black(0, 0);
  const RleSprite* sprite = object_frame_sprite(graphic, false);
  if (sprite == nullptr) return;
  picture.reset_black(PalettePicture::padded(sprite_width(*sprite)), PalettePicture::padded(sprite_height(*sprite)));
  // Placing the hot spot at its own coordinates puts the sprite's corner at (0, 0).
  draw_sprite_row(SDT_ROW_DEFAULT, sprite_hot_x(*sprite), sprite_hot_y(*sprite), sprite);
}
