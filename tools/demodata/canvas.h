// A small picture in memory that the demo data set draws its sprites on: colours with a coverage of
// sixteenths (0 empty, 16 opaque) and shadow pixels that only darken what lies below. Shapes are
// painted by a function of the pixel's centre, sampled four times a pixel, so edges come out soft.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace demodata {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// `base` lit by `light` (1 unchanged, below 1 darker, above 1 brighter), clamped per channel.
Rgb lit(Rgb base, float light);
// The blend of a and b: t = 0 gives a, 1 gives b.
Rgb mixed(Rgb a, Rgb b, float t);

struct Paint {
  Rgb colour;
  uint8_t alpha = 0;  // 0..16
  bool shadow = false;
};

// What a shape shows at a point: a colour, or nothing.
using Shape = std::function<std::optional<Rgb>(float x, float y)>;

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  const Paint& at(int x, int y) const { return pixels_[index(x, y)]; }

  // The shape over what is there: covered sub-samples give the pixel's share, so a half-covered edge
  // pixel of an empty spot becomes half transparent.
  void paint(const Shape& shape);
  // The same without soft edges: every pixel whose centre the shape covers becomes opaque.
  void paint_hard(const Shape& shape);
  // Shadow over the empty pixels inside the ellipse (centre, radii).
  void shadow_ellipse(float cx, float cy, float rx, float ry);
  // Every pixel at alpha `alpha` or less becomes empty (tiles want no half pixels at their rims).
  void clear_below(int alpha);

 private:
  size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + x; }
  void cover(int x, int y, Rgb c, int alpha);
  int width_, height_;
  std::vector<Paint> pixels_;
};

// Deterministic value noise in 0..1 over the plane, with features about `scale` pixels wide.
float noise(uint32_t seed, float x, float y, float scale);

// Shapes of the figures and objects.
bool in_ellipse(float x, float y, float cx, float cy, float rx, float ry);
// Within `half` of the segment (x0, y0)-(x1, y1).
bool near_segment(float x, float y, float x0, float y0, float x1, float y1, float half);
// Inside a convex or concave polygon of points (xs[i], ys[i]).
bool in_polygon(float x, float y, const std::vector<float>& xs, const std::vector<float>& ys);

}  // namespace demodata
