/*
 * Paints dialog scenes into one shared 16-bit picture held by dialogPreview. Both render functions
 * first call start_picture, which drops the old picture, allocates a zeroed one and makes it the
 * render target; the drawing helpers rely on that target. Painting goes from back to front, so
 * objects cover the ground and test units cover the edited object. The fill scene is random,
 * whereas the object scene follows from its arguments and editedObjectType.
 */
#include "editor/dialog_preview.h"

#include <algorithm>
#include <new>

#include "editor/fill_types.h"
#include "editor/library_numbers.h"
#include "editor/map_view_sprites.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"
#include "editor/tile_elements.h"
#include "platform/sys/crt_rand.h"
#include "render/primitives/render_target.h"

std::unique_ptr<uint16_t[]> dialogPreview;
int32_t dialogPreviewWidth = 0;
int32_t dialogPreviewHeight = 0;
const ObjectType* editedObjectType = nullptr;

namespace {

constexpr int32_t kFillColumns = 28, kFillRows = 32;
constexpr double kFillObjectsAtFull = 896.0;
constexpr int32_t kFillObjectShiftX = 50;
constexpr int kMaxTileDraws = 100;  // draws per ground cell before the cell stays black

constexpr int32_t kPreviewTileA = 750, kPreviewTileB = 2350, kPreviewCentreTile = 935;
constexpr int32_t kAnchorX = 252, kAnchorY = 204;
constexpr int kPartRows = 6, kExtraRow = 5, kMaxParts = 4;

// A new black picture as the render target; false when it cannot be allocated.
bool start_picture(int32_t width, int32_t height) {
  // Freeing first also resets the sizes, so a failed allocation leaves a null picture of 0 by 0.
  free_dialog_preview();
  dialogPreview.reset(new (std::nothrow) uint16_t[static_cast<size_t>(width) * static_cast<size_t>(height)]());
  if (!dialogPreview) return false;
  dialogPreviewWidth = width;
  dialogPreviewHeight = height;
  set_render_target(reinterpret_cast<uint8_t*>(dialogPreview.get()), 2 * width, width, height);
  return true;
}

const FillType& current_fill_type() {
  return fillTypes[currentFillType >= 0 && currentFillType < kFillTypeSlots ? currentFillType : 0];
}

// A fill tile is drawn when it is loaded and is not the first piece of a multi-cell tile.
int32_t fill_ground_element(int32_t lib) {
  const int32_t e = tile_of_lib_number(lib);
  return e >= 0 && (tileElements[static_cast<size_t>(e)].pieceFlags & kFirstPiece) == 0 ? e : -1;
}

// Guards draw_fill_ground: without one drawable tile, its 896 cells would each use up their 100
// draws and show nothing.
bool fill_type_has_ground() {
  const FillType& f = current_fill_type();
  const int32_t count = std::clamp(f.tileCount, 0, kFillTypeEntries);
  for (int32_t i = 0; i < count; ++i)
    if (fill_ground_element(f.tiles[i]) >= 0) return true;
  return false;
}

void draw_fill_ground() {
  if (!fill_type_has_ground()) return;
  for (int32_t i = 0; i < kFillColumns; ++i) {
    for (int32_t j = 0; j < kFillRows; ++j) {
      int32_t element = -1;
      // The random pick may hit a tile that cannot be drawn, so it is repeated; the bound ends the
      // search when drawable tiles are rare.
      for (int n = 0; n < kMaxTileDraws && element < 0; ++n) element = fill_ground_element(pick_random_fill_tile());
      // Odd rows sit half a tile to the right, and the columns start outside the picture so that
      // its left edge is covered: row 0 starts at x -42, row 1 at -21.
      draw_sprite_row(SDT_ROW_DEFAULT, (i - 1) * 42 + ((j & 1) != 0 ? 21 : 0), 34 * j,
                      tile_frame_sprite(element, false));
    }
  }
}

// A part's sprite: a library number without an object graphic counts as object graphic 0.
const RleSprite* part_sprite(int32_t lib) {
  const int32_t g = object_of_lib_number(lib);
  return object_frame_sprite(g >= 0 ? g : 0, false);
}

// Places the parts of one object type. Part 0 is offset from the anchor and the other parts from
// part 0, so moving part 0 moves its whole row. With part 0 at (10, 0) and part 1 at (5, 3), part
// 1 lands at (267, 207).
struct PartPlacer {
  const ObjectType& type;

  int32_t base_x(int p) const { return kAnchorX + type.partDx[p][0]; }
  int32_t base_y(int p) const { return kAnchorY + type.partDy[p][0]; }
  int32_t x(int p, int k) const { return base_x(p) + (k > 0 ? type.partDx[p][k] : 0); }
  int32_t y(int p, int k) const { return base_y(p) + (k > 0 ? type.partDy[p][k] : 0); }

  // Parts 0..n-1 of row p, layer by layer; part `faded` through row D.
  void draw_children(int p, int n, int faded) const {
    // One pass over the parts for each layer lets the layer decide the overlap; within a layer the
    // part order does.
    const int layers = std::clamp<int32_t>(objectClassCount, 0, kObjectClassSlots);
    for (int layer = 0; layer < layers; ++layer) {
      for (int k = 0; k < n; ++k) {
        const int32_t lib = type.partIds[p][k];
        const ObjectType* partType = object_type_of(lib);
        if (lib == -1 || partType == nullptr || object_layer_of(*partType) != layer) continue;
        draw_sprite_row(k == faded ? SDT_ROW_LEVEL : SDT_ROW_DEFAULT, x(p, k), y(p, k), part_sprite(lib));
      }
    }
  }
};

void draw_preview_ground() {
  for (int32_t i = 0; i < kFootprintGridSide; ++i) {
    for (int32_t j = 0; j < kFootprintGridSide; ++j) {
      int32_t lib = kPreviewTileA;
      // Only even rows hold tile B, at odd columns in rows 0, 4, 8 and 12 and at even columns in
      // rows 2, 6 and 10.
      if ((j & 1) == 0 && (i & 1) != ((j & 2) >> 1)) lib = kPreviewTileB;
      if (i == 6 && j == 6) lib = kPreviewCentreTile;
      draw_sprite_row(SDT_ROW_DEFAULT, 42 * i + ((j & 1) != 0 ? 21 : 0), 34 * (j + 1) + 8,
                      tile_frame_sprite(tile_of_lib_number(lib), false));
    }
  }
}

void draw_edited_object(int32_t phase, int32_t part, bool showChildren, bool showParent) {
  if (editedObjectType == nullptr || phase < 0 || phase >= kPartRows) return;
  const PartPlacer placer{*editedObjectType};
  const int parts = std::clamp<int32_t>(editedObjectType->partCount, 0, kMaxParts);
  // Phase 0 is the parent row itself, so it is not drawn twice. The -1 passed below matches no
  // part index, so no parent part is faded.
  if (showParent && phase != 0) {
    if (showChildren)
      placer.draw_children(0, parts, -1);
    else
      draw_sprite_row(SDT_ROW_DEFAULT, placer.base_x(0), placer.base_y(0),
                      part_sprite(editedObjectType->partIds[0][0]));
  }
  if (showChildren) {
    placer.draw_children(phase, phase == kExtraRow ? 2 : parts, part);
  } else {
    draw_sprite_row(part == 0 ? SDT_ROW_LEVEL : SDT_ROW_DEFAULT, placer.base_x(phase), placer.base_y(phase),
                    part_sprite(editedObjectType->partIds[phase][0]));
  }
}

void draw_test_units(const int32_t* units) {
  if (units == nullptr) return;
  for (int32_t i = 0; i < kFootprintGridSide; ++i) {
    for (int32_t j = 0; j < kFootprintGridSide; ++j) {
      const int32_t t = units[i + kFootprintGridSide * j];
      if (t < 0) continue;
      // Puts the figure 21 pixels right of and 34 above the draw position of the ground tile with
      // the same column and row.
      draw_sprite_row(SDT_ROW_DEFAULT, 42 * (i + 1) - ((j & 1) == 0 ? 21 : 0), 34 * j + 8,
                      troop_figure_sprite(t, 0, 0));
    }
  }
}

}  // namespace

int32_t render_fill_preview(int32_t density) {
  if (!start_picture(kFillPreviewSize, kFillPreviewSize)) return 0;
  draw_fill_ground();
  // Full density gives 896 objects, as many as the ground has cells; 50 gives 448.
  const auto count = static_cast<int32_t>(density * kFillObjectsAtFull / 100.0);
  int32_t drawn = 0;
  for (int32_t n = 0; n < count; ++n) {
    const auto x =
        static_cast<int32_t>(plat::rand() * static_cast<double>(kFillPreviewSize) / 32767.0) + kFillObjectShiftX;
    const auto y = static_cast<int32_t>(plat::rand() * static_cast<double>(kFillPreviewSize) / 32767.0);
    const RleSprite* s = object_lib_sprite(pick_random_fill_object());
    // A pick without a sprite uses up its turn, so the returned number can be below count.
    if (s == nullptr) continue;
    draw_sprite_row(SDT_ROW_DEFAULT, x, y, s);
    ++drawn;
  }
  return drawn;
}

void render_object_type_preview(const int32_t* footprintUnits, int32_t phase, int32_t part, int32_t showChildren,
                                int32_t showParent) {
  if (!start_picture(kObjectPreviewWidth, kObjectPreviewHeight)) return;
  draw_preview_ground();
  draw_edited_object(phase, part, showChildren != 0, showParent != 0);
  draw_test_units(footprintUnits);
}

void free_dialog_preview() {
  dialogPreview.reset();
  dialogPreviewWidth = 0;
  dialogPreviewHeight = 0;
}
