/*
 * Computes grey light spots and returns each as a complete BMP file in memory. A resource number
 * selects a shape from the table, picture works out the brightness of its pixels between 0 and 1,
 * and light_bitmap_file writes headers, grey palette and rows, scaling brightness to palette
 * indexes.
 */
#include "lightgen/light_bitmaps.h"

#include <algorithm>
#include <cmath>

namespace lightgen {

// Each entry starts with the resource number and ends with the bits per pixel. The pictures are
// square, which picture relies on by taking the radius from the width alone, and the row packing
// handles just 8 and 4 bits.
const LightBitmapShape lightBitmapShapes[kLightBitmapCount] = {
    {121, 64, 64, 8}, {122, 128, 128, 8}, {124, 64, 64, 8}, {138, 64, 64, 8},   {139, 64, 64, 8},   {140, 64, 64, 8},
    {141, 64, 64, 8}, {142, 64, 64, 8},   {143, 64, 64, 8}, {144, 64, 64, 8},   {145, 64, 64, 8},   {146, 64, 64, 8},
    {147, 64, 64, 8}, {148, 64, 64, 8},   {149, 64, 64, 8}, {150, 64, 64, 8},   {151, 32, 32, 8},   {154, 64, 64, 8},
    {204, 16, 16, 8}, {218, 64, 64, 8},   {221, 32, 32, 4}, {222, 128, 128, 4}, {241, 128, 128, 8},
};

namespace {

// Low byte first, as BMP requires; bits above the sixteenth are dropped.
void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// Brightness 0..1 of a pixel: a soft round falloff around (cx, cy) of the given radius.
double falloff(double x, double y, double cx, double cy, double radius) {
  const double d = std::hypot(x - cx, y - cy) / radius;
  // Halfway out this gives 0.75 * 0.75 = 0.5625. Without the cut at 1 the square would rise again
  // outside the radius.
  return d >= 1 ? 0 : (1 - d * d) * (1 - d * d);
}

// The brightness picture of a resource, rows top first, one value 0..1 per pixel.
std::vector<double> picture(const LightBitmapShape& s) {
  std::vector<double> v(static_cast<size_t>(s.width) * s.height);
  // With an even width the centre lies between pixels, so the peak stays just below 1: at 16
  // pixels the brightest level is 251 of 255.
  const double cx = (s.width - 1) / 2.0, cy = (s.height - 1) / 2.0, r = s.width / 2.0;
  // Directional lights 139..150 lean toward one of twelve directions, 30 degrees apart.
  const bool directional = s.resource >= 139 && s.resource <= 150;
  // 139 points right; 142, at 90 degrees, points down, since y grows downward.
  const double angle = (s.resource - 139) * 3.14159265358979 / 6;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      double b = falloff(x, y, cx, cy, r);
      // The centred glow is halved and a smaller spot laid over it; taking the maximum instead of
      // the sum keeps the result within 1.
      if (directional)
        b = std::max(b * 0.5, falloff(x, y, cx + std::cos(angle) * r / 3, cy + std::sin(angle) * r / 3, r * 0.7));
      v[static_cast<size_t>(y) * s.width + x] = b;
    }
  return v;
}

}  // namespace

std::vector<uint8_t> light_bitmap_file(int resource) {
  const LightBitmapShape* shape = nullptr;
  for (const LightBitmapShape& s : lightBitmapShapes)
    if (s.resource == resource) shape = &s;
  // An unknown resource gives an empty vector, not an empty picture.
  if (!shape) return {};
  const LightBitmapShape& s = *shape;
  const uint32_t colours = 1u << s.bits;
  // Rows are rounded up to whole groups of four bytes, as the format demands.
  const uint32_t stride = ((static_cast<uint32_t>(s.width) * s.bits + 31) / 32) * 4;
  // The pixels begin after both headers and the palette: 1078 for 8 bits, 118 for 4.
  const uint32_t offset = 14 + 40 + colours * 4, imageSize = stride * static_cast<uint32_t>(s.height);
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  put32(b, offset + imageSize);
  put32(b, 0);
  put32(b, offset);
  put32(b, 40);
  put32(b, static_cast<uint32_t>(s.width));
  put32(b, static_cast<uint32_t>(s.height));  // bottom-up rows
  put16(b, 1);
  put16(b, static_cast<uint32_t>(s.bits));
  put32(b, 0);  // no compression
  put32(b, imageSize);
  put32(b, 2835);
  put32(b, 2835);
  put32(b, colours);
  put32(b, 0);
  for (uint32_t i = 0; i < colours; ++i) {  // grey levels: index i is brightness i of the depth
    // With 4 bits the steps are 17 apart, so index 15 still reaches 255.
    const uint8_t g = static_cast<uint8_t>(i * 255 / (colours - 1));
    b.insert(b.end(), {g, g, g, 0});
  }
  const std::vector<double> v = picture(s);
  // The brightness rows run top first but the file wants the bottom row first, so this counts
  // down.
  for (int y = s.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < s.width; ++x) {
      const uint32_t level =
          static_cast<uint32_t>(std::lround(v[static_cast<size_t>(y) * s.width + x] * (colours - 1)));
      if (s.bits == 8)
        row[static_cast<size_t>(x)] = static_cast<uint8_t>(level);
      else
        row[static_cast<size_t>(x / 2)] |= static_cast<uint8_t>(x % 2 == 0 ? level << 4 : level);
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

}  // namespace lightgen
