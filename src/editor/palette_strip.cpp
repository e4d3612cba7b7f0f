/*
 * Computes where palette pictures go and how clicks and scroll codes move a position. strip_layout
 * derives the slots from the client size, and placing, item lookup and clicks all work from that
 * one result, so they agree on where a slot lies. The scroll functions share one step rule and
 * differ in step sizes and limits. Apart from reset_black, which redirects the render target,
 * nothing here keeps state: callers pass the position in and store what comes back.
 */
#include "editor/palette_strip.h"

#include <algorithm>

#include "render/primitives/render_target.h"

void PalettePicture::reset_black(int32_t w, int32_t h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  // The row pitch is in bytes, two per pixel. The target points into the vector's own storage, so
  // `pixels` must not be resized or freed while drawing goes on. An empty picture leaves the
  // previous target in place.
  if (!pixels.empty()) set_render_target(reinterpret_cast<uint8_t*>(pixels.data()), 2 * width, width, height);
}

StripLayout strip_layout(int32_t clientWidth, int32_t clientHeight) {
  StripLayout layout{};
  // The added 10 also keeps the cell above zero, so the division below is valid for a client of
  // height 0.
  layout.cell = std::max(clientHeight, 0) + 10;
  int32_t n = std::max(clientWidth, 0) / layout.cell;
  // Adds one or two slots so that the number is odd and the strip is wider than the client. For
  // 500 x 90 the cell is 100, 5 slots become 7, the centre is 3 and the overhang 100; for a width
  // of 450, 4 become 5 and the overhang is 25.
  n += (n % 2 != 0) ? 2 : 1;
  layout.slotCount = n;
  layout.centre = n / 2;
  layout.overhang = (layout.cell * n - clientWidth) / 2;
  return layout;
}

namespace {

// Scaled so that the longer side is `side`; x and y relative to the box, the wide case flush left.
PlacedRect scaled(int32_t side, int32_t w, int32_t h) {
  // A width of 0 counts as square, which avoids dividing by zero. For side 60, a picture of 200 x
  // 100 has r = 0.5 and lands at y 15 with 60 x 30.
  const double r = w > 0 ? static_cast<double>(h) / w : 1.0;
  if (r >= 1.0) {
    const auto width = static_cast<int32_t>(side / r);
    return {(side - width) / 2, 0, width, side};
  }
  const auto height = static_cast<int32_t>(side * r);
  return {0, (side - height) / 2, side, height};
}

}  // namespace

PlacedRect place_in_strip(const StripLayout& layout, int32_t slot, int32_t clientHeight, int32_t w, int32_t h) {
  const int32_t left = slot * layout.cell - layout.overhang;
  // The box is clientHeight wide in a cell 10 pixels wider, so the gap lies to its right. A
  // picture with a side equal to the box goes to scaled.
  if (w < clientHeight && h < clientHeight) return {left + (clientHeight - w) / 2, (clientHeight - h) / 2, w, h};
  PlacedRect rect = scaled(clientHeight, w, h);
  rect.x += left;
  return rect;
}

PlacedRect place_single(int32_t clientWidth, int32_t clientHeight, int32_t w, int32_t h) {
  // A picture larger than the client gets a negative x or y, so that its middle stays in view.
  return {(clientWidth - w) / 2, (clientHeight - h) / 2, w, h};
}

PlacedRect place_in_box(int32_t x, int32_t y, int32_t box, int32_t w, int32_t h) {
  if (w < box && h < box) return {x + (box - w) / 2, y + (box - h) / 2, w, h};
  PlacedRect rect = scaled(box, w, h);
  rect.x += x;
  rect.y += y;
  return rect;
}

int32_t strip_item(const StripLayout& layout, int32_t slot, int32_t position, int32_t count) {
  const int32_t k = position + slot - layout.centre;
  return k >= 0 && k < count ? k : -1;
}

int32_t clamp_strip_position(int32_t position, int32_t count) {
  if (count <= 0) return 0;
  return std::clamp(position, 0, count - 1);
}

int32_t strip_click(int32_t position, int32_t count, int32_t x, int32_t clientWidth, int32_t clientHeight) {
  const StripLayout layout = strip_layout(clientWidth, clientHeight);
  // Undoes the placing: adding the overhang turns x into strip pixels, and the division gives the
  // slot. In a 500 x 90 client at position 10, x = 250 hits slot 3, the centre, and stays at 10; x
  // = 420 hits slot 5 and gives 12.
  return clamp_strip_position(position + (x + layout.overhang) / layout.cell - layout.centre, count);
}

namespace {

// The new value of a scroll code: `line` and `page` steps, the ends moving by `endStep`.
int32_t scrolled(int32_t value, int32_t code, int32_t thumb, int32_t line, int32_t page, int32_t endStep) {
  switch (code) {
    case kScrollLineBack: return value - line;
    case kScrollLineOn: return value + line;
    case kScrollPageBack: return value - page;
    case kScrollPageOn: return value + page;
    case kScrollThumbPosition:
    case kScrollThumbTrack: return thumb;
    case kScrollToFirst: return value - endStep;
    case kScrollToLast: return value + endStep;
    // kScrollEnd and unknown codes leave the value as it is; the callers still clamp it.
    default: return value;
  }
}

}  // namespace

int32_t strip_scroll(int32_t position, int32_t count, int32_t code, int32_t thumb) {
  return clamp_strip_position(scrolled(position, code, thumb, 1, 5, 5), count);
}

int32_t tile_set_scroll(int32_t topRow, int32_t members, int32_t code, int32_t thumb) {
  const int32_t value = scrolled(topRow, code, thumb, 1, 2, 2);
  // The lower limit is applied last because members - 7 is negative for a short list. Ten members
  // allow top rows 0 to 3, four members only 0.
  return std::max(0, std::min(value, members - kTileSetRowsShown));
}

int32_t tile_set_weight_step(int32_t weight, int32_t code, int32_t sliderValue) {
  return std::clamp(scrolled(weight, code, sliderValue, 1, 20, 20), 0, kTileSetMaxWeight);
}
