// The row strip of the scaled map pictures: one cell row (34 pixel rows) of the full-size map,
// (mapWidth x 42 + 22) with its two low bits cleared pixels wide. For map row R the strip shows
// what the full image shows from its pixel row 34 x R down: picture row y of map row r lies at strip
// row y + 34 x (r - R). So that things reaching into it from other rows appear, a strip draws the
// ground of rows R - 1 .. R + 1, the objects of rows R - 5 .. R + 9 and the troops of rows
// R - 8 .. R + 5, each with columns right to left.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

constexpr int32_t kStripHeight = 34;

// Where a strip places the ground and the objects: ground anchors (HX0 + 42 x c + shift, HY0 +
// 34 x (r - R) + lift) and object origins (42 x c + shift, 34 x (r - R) + lift), the shift taken
// by the row's parity.
struct StripLayout {
  int32_t evenRowShift;
  int32_t oddRowShift;
  int32_t lift;
  bool troops;  // draw the troops' figures
};

class MapStrip {
 public:
  MapStrip() = default;
  MapStrip(const MapStrip&) = delete;
  MapStrip& operator=(const MapStrip&) = delete;
  // A render target still pointed at the strip is left without pixels, so no drawer writes into
  // the freed strip.
  ~MapStrip();

  // False when the memory cannot be had.
  bool allocate();
  int32_t width() const { return width_; }
  uint16_t at(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Clears the strip and draws map row R into it; the render target stays pointed at the strip.
  void draw_row(int32_t mapRow, const StripLayout& layout);
  // Calls mark(col, row, x, y) for each cell of rows R - 1 .. R + 1 (columns right to left) with its
  // ground anchor as the overview places it (21 pixels right on even rows, no lift), with appended
  // sprites suppressed while it runs.
  void for_each_marker_cell(int32_t mapRow,
                            const std::function<void(int32_t col, int32_t row, int32_t x, int32_t y)>& mark) const;

 private:
  int32_t width_ = 0;
  std::unique_ptr<uint8_t[]> bytes_;
  uint16_t* pixels_ = nullptr;
};
