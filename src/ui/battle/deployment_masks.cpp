// The small masks of the deployment map: the 8 x 8 arrows, ring and path mark, the marker icons
// of single figures and the side colours they are drawn in.
#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "render/primitives/render_target.h"
#include "ui/battle/deployment_draw.h"
#include "ui/battle/deployment_paint.h"

// One byte per row from the top, with the lowest bit at the left, as draw_mask8 reads it. The
// first six entries are indexed by facing.
const uint8_t deployArrowMasks[kArrowMasks][8] = {
    {0x10, 0x38, 0x7C, 0x92, 0x10, 0x10, 0x10, 0x10},  // facing 0, up
    {0x00, 0x3E, 0x38, 0x38, 0x24, 0x22, 0x00, 0x00}, {0x00, 0x00, 0x22, 0x24, 0x38, 0x38, 0x3E, 0x00},
    {0x10, 0x10, 0x10, 0x10, 0x92, 0x7C, 0x38, 0x10},  // facing 3, down
    {0x00, 0x00, 0x44, 0x24, 0x1C, 0x1C, 0x7C, 0x00}, {0x00, 0x7C, 0x1C, 0x1C, 0x24, 0x44, 0x00, 0x00},
    {0x00, 0x18, 0x24, 0x42, 0x42, 0x24, 0x18, 0x00},  // the ring
    {0x00, 0x22, 0x14, 0x08, 0x14, 0x22, 0x00, 0x00},  // the path mark
};

void draw_mask8(const uint8_t* mask, uint16_t colour, int32_t x, int32_t y) {
  const RenderTarget& t = renderTarget;
  if (mask == nullptr || t.renderPixels == nullptr) return;
  // A mask touching the clip border is left out whole, not cut as in draw_marker_mask. This single
  // test covers every pixel written below.
  if (x < t.clipLeft || x + 8 >= t.clipRight || y < t.clipTop || y + 8 >= t.clipBottom) return;
  for (int r = 0; r < 8; ++r) {
    uint16_t* row = render_pixel(x, y + r);
    for (int c = 0; c < 8; ++c)
      if (mask[r] & (1u << c)) row[c] = colour;
  }
}

void draw_marker_mask(const MarkerMask* mask, uint16_t colour, int32_t x, int32_t y) {
  const RenderTarget& t = renderTarget;
  if (mask == nullptr || t.renderPixels == nullptr) return;
  const int32_t w = mask->width, h = mask->height;
  // The mask is centred on x, y: a width of 9 puts its left edge at x - 4.
  const int32_t left = x - w / 2, top = y - h / 2;
  // When all columns lie inside the clip area, the test per pixel is skipped. Rows are tested one
  // by one in either case.
  const bool inside = left >= t.clipLeft && left + w <= t.clipRight;
  for (int32_t r = 0; r < h; ++r) {
    const int32_t py = top + r;
    if (py < t.clipTop || py >= t.clipBottom) continue;
    // Marker masks hold one byte per pixel, rows packed without padding; 0 is transparent.
    const uint8_t* bits = mask->pixels + static_cast<size_t>(r) * w;
    for (int32_t c = 0; c < w; ++c) {
      const int32_t px = left + c;
      if (bits[c] == 0 || (!inside && (px < t.clipLeft || px >= t.clipRight))) continue;
      *render_pixel(px, py) = colour;
    }
  }
}

namespace {

constexpr uint8_t kMountedGroup = 162;
constexpr uint8_t kBlockMove = 0x1;

// Slot 12 covers a missing first figure as well as one whose anims[1] is 0. Slot 13 needs both
// conditions: with overrun set and 499 hit points the result is 14.
int engine_slot(const Troop& t) {
  const Figure* first = list_figure(t, 0);
  if (first == nullptr || first->anims[1].value() == 0) return 12;
  return t.overrun != 0 && t.hitPoints.get() >= 500 ? 13 : 14;
}

}  // namespace

// Returns the icon slot, or -1 for no marker. The first match wins, so the order is part of the
// rule: class 112 with ranged kind 29 gives 11, not 5.
int deploy_marker_slot(const Troop& t) {
  if (t.fullStrength >= 2) return -1;
  const bool block = (t.moveFlags & kBlockMove) != 0;
  const bool mounted = t.groupClass == kMountedGroup;
  const int cls = t.troopClass;
  if (cls == 18) return 6;
  if (cls == 110 || (cls == 153 && block)) return 7;
  if (t.rangedKind == 27 || t.rangedKind == 28 || t.rangedKind == 7 || t.rangedKind == 8) return 10;
  if (t.rangedKind == 29) return 11;
  if (cls == 111) return 4;
  if (cls == 112) return 5;
  if (cls == 19 || (t.unitKind == 217 && block)) return 8;
  if (cls == 31 || t.subClass == 31 || t.subClass == 50) return engine_slot(t);
  // Reached only by troops without a special class or ranged kind. Magic outranks the plain
  // marker, and mounted picks the second icon of each pair.
  if (t.magic > 0) return mounted ? 3 : 2;
  if (t.fullStrength == 1) return mounted ? 1 : 0;
  return -1;
}

// Every side other than 1 and 3 is drawn in green.
uint16_t deploy_side_colour(int side) {
  if (side == 1) return deploy_paint::red();
  if (side == 3) return deploy_paint::yellow();
  return deploy_paint::green();
}
