/*
 * Renders the map one cell row at a time into a single reusable pixel buffer that callers read
 * back through at(). allocate must succeed before draw_row, which clears the buffer, makes it the
 * global render target and paints ground, then objects, then troops, so later kinds cover earlier
 * ones. for_each_marker_cell paints nothing itself: its callback draws on top of whatever the
 * render target holds, so it belongs after draw_row for the same map row.
 */
#include "editor/map_strip.h"

#include <algorithm>
#include <cstring>

#include "editor/editor_document.h"
#include "editor/editor_picture.h"
#include "editor/map_image_cells.h"
#include "editor/map_view_sprites.h"
#include "editor/object_types.h"
#include "editor/view_grid.h"
#include "render/primitives/render_target.h"

namespace {

constexpr int32_t kGroundRowsAround = 1;
constexpr int32_t kObjectRowsAbove = 5, kObjectRowsBelow = 9;
constexpr int32_t kTroopRowsAbove = 8, kTroopRowsBelow = 5;

int32_t row_shift(int32_t row, const StripLayout& layout) {
  return (row & 1) == 0 ? layout.evenRowShift : layout.oddRowShift;
}

}  // namespace

MapStrip::~MapStrip() {
  // This runs before bytes_ is released, while the address can still be compared. Without the null
  // test, a strip that was never allocated would match a target that has no pixels.
  if (bytes_ != nullptr && renderTarget.renderPixels == bytes_.get()) set_render_target(nullptr, 0, 0, 0);
}

bool MapStrip::allocate() {
  // Ten columns give 442, which the mask lowers to 440. The width is set even when the allocation
  // below fails, so it says nothing about whether pixels_ can be used.
  width_ = (editorDoc.mapWidth * kCellPixelWidth + 22) & ~3;
  bytes_ = alloc_picture_bytes(static_cast<size_t>(width_) * kStripHeight * 2);
  pixels_ = reinterpret_cast<uint16_t*>(bytes_.get());
  return bytes_ != nullptr;
}

void MapStrip::draw_row(int32_t mapRow, const StripLayout& layout) {
  const EditorDocument& d = editorDoc;
  std::memset(pixels_, 0, static_cast<size_t>(width_) * kStripHeight * 2);
  set_render_target(reinterpret_cast<uint8_t*>(pixels_), 2 * width_, width_, kStripHeight);
  const BaseSpriteMetrics base = base_sprite_metrics();
  const int32_t lastRow = d.mapHeight - 1;

  // The flag covers the ground only. It is cleared afterwards, not restored, so it is off on
  // return whatever the caller had set.
  renderTarget.drawFlags |= RT_SKIP_APPENDED;
  for (int32_t r = std::max(0, mapRow - kGroundRowsAround); r <= std::min(lastRow, mapRow + kGroundRowsAround); ++r)
    for (int32_t c = d.mapWidth - 1; c >= 0; --c)
      draw_image_ground(editorDoc.cell(c, r), base.hotX + kCellPixelWidth * c + row_shift(r, layout),
                        base.hotY + kCellPixelHeight * (r - mapRow) + layout.lift);
  renderTarget.drawFlags &= ~RT_SKIP_APPENDED;

  const int32_t layers = std::clamp<int32_t>(objectClassCount, 0, kObjectClassSlots);
  // Layers are the outer loop so that a higher layer covers the lower layers of all rows drawn,
  // not just those of its own row.
  for (int32_t layer = 0; layer < layers; ++layer)
    for (int32_t r = std::max(0, mapRow - kObjectRowsAbove); r <= std::min(lastRow, mapRow + kObjectRowsBelow); ++r)
      for (int32_t c = d.mapWidth - 1; c >= 0; --c)
        draw_image_objects(editorDoc.cell(c, r), layer, kCellPixelWidth * c + row_shift(r, layout),
                           kCellPixelHeight * (r - mapRow) + layout.lift);

  if (!layout.troops) return;
  // Figures take neither the layout's shifts nor its lift; they are placed from the column, the
  // row's offset within the strip and the map row.
  for (int32_t r = std::max(0, mapRow - kTroopRowsAbove); r <= std::min(lastRow, mapRow + kTroopRowsBelow); ++r)
    for (int32_t c = d.mapWidth - 1; c >= 0; --c)
      draw_troop_figures(anchored_troop(editorDoc.cell(c, r)), c, r - mapRow, r, SDT_ROW_DEFAULT);
}

void MapStrip::for_each_marker_cell(
    int32_t mapRow, const std::function<void(int32_t col, int32_t row, int32_t x, int32_t y)>& mark) const {
  const EditorDocument& d = editorDoc;
  const BaseSpriteMetrics base = base_sprite_metrics();
  renderTarget.drawFlags |= RT_SKIP_APPENDED;
  for (int32_t r = std::max(0, mapRow - kGroundRowsAround); r <= std::min(d.mapHeight - 1, mapRow + kGroundRowsAround);
       ++r)
    for (int32_t c = d.mapWidth - 1; c >= 0; --c)
      mark(c, r, base.hotX + kCellPixelWidth * c + ((r & 1) == 0 ? kEvenRowShift : 0),
           base.hotY + kCellPixelHeight * (r - mapRow));
  renderTarget.drawFlags &= ~RT_SKIP_APPENDED;
}
