#include "editor/compose_unit_picture.h"

#include <algorithm>
#include <vector>

#include "editor/formation_layout.h"
#include "editor/map_view_sprites.h"
#include "editor/unit_library.h"
#include "editor/view_grid.h"

namespace {

constexpr int32_t kColumnPitch = kCellPixelWidth;
constexpr int32_t kRowPitch = kCellPixelHeight;
// Figure offsets come from unit files: a picture beyond this is refused rather than allocated.
constexpr int32_t kLargestUnitPicture = 2000;

struct Member {
  int32_t col, row;
  const RleSprite* sprite;
};

// The drawable figures of a type in figure order.
std::vector<Member> drawable_members(const Troop& type, int32_t unitType) {
  std::vector<Member> members;
  for (int32_t j = 0; j < troop_figure_count(type); ++j) {
    const size_t index = type.figureList[j];
    if (index >= unitTypeFigures.size()) continue;
    const Figure& f = unitTypeFigures[index];
    if (f.classLetter == kUnusedFigure) continue;
    if (const RleSprite* s = troop_figure_sprite(unitType, j, f.facing)) members.push_back({f.col, f.row, s});
  }
  return members;
}

}  // namespace

void compose_unit_picture(PalettePicture& picture, int32_t unitType) {
  picture.reset_black(0, 0);
  if (unitType < 0 || unitType >= unitTypeCount || static_cast<size_t>(unitType) >= unitTypes.size()) return;
  const Troop& type = unitTypes[static_cast<size_t>(unitType)];
  const std::vector<Member> members = drawable_members(type, unitType);
  if (members.empty()) return;

  // Hot spots and sizes are read as unsigned; the extents follow the comparisons of the layout:
  // the left, right and top extents are taken over every figure that reaches the outermost column or
  // row so far, the bottom one only from the first figure of each new lowest row.
  int32_t minC = 1000, minR = 1000, maxC = -1000, maxR = -1000;
  int32_t left = -1000, right = -1000, top = -1000, bottom = -1000;
  for (const Member& m : members) {
    const int32_t w = read_le16(m.sprite->width), h = read_le16(m.sprite->height);
    const int32_t hx = read_le16(m.sprite->hotX), hy = read_le16(m.sprite->hotY);
    if (m.col <= minC) minC = m.col, left = std::max(left, hx);
    if (m.col >= maxC) maxC = m.col, right = std::max(right, w - hx);
    if (m.row <= minR) minR = m.row, top = std::max(top, hy);
    if (m.row > maxR) maxR = m.row, bottom = std::max(bottom, h - hy);
  }
  const bool shifted = troop_figure_count(type) > 1;
  const int32_t width = (maxC - minC) * kColumnPitch + left + right + (shifted ? kEvenRowShift : 0);
  const int32_t height = (maxR - minR) * kRowPitch + top + bottom;
  if (width <= 0 || height <= 0 || width > kLargestUnitPicture || height > kLargestUnitPicture) return;
  picture.reset_black(PalettePicture::padded(width), PalettePicture::padded(height));
  for (const Member& m : members) {
    const int32_t x = (m.col - minC) * kColumnPitch + left + (shifted && m.row % 2 == 0 ? kEvenRowShift : 0);
    draw_sprite_row(SDT_ROW_DEFAULT, x, (m.row - minR) * kRowPitch + top, m.sprite);
  }
}
