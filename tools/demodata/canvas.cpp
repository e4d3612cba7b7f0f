/*
 * Paints shapes into a grid of pixels and supplies the colour arithmetic, noise and hit tests that
 * such shapes are built from. paint and paint_hard ask a shape for its colour at sample points and
 * hand the result to cover, the one place where paint is laid over what a pixel already holds.
 * Shadows are a flag beside the alpha, so the order of calls matters: a shadow settles only on
 * pixels still empty, and later paint replaces it.
 */
#include "demodata/canvas.h"

#include <algorithm>
#include <cmath>

namespace demodata {

namespace {

// Rounds and then clamps, since a bare cast of a value outside 0..255 would not give the nearest
// end.
uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// All arithmetic is unsigned and wraps, so negative coordinates are fine and equal input gives
// equal output everywhere.
uint32_t hash(uint32_t seed, int32_t x, int32_t y) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  return h ^ (h >> 15);
}

// Keeps the low 16 bits; dividing by 65535 makes both 0 and 1 reachable.
float lattice(uint32_t seed, int32_t x, int32_t y) { return static_cast<float>(hash(seed, x, y) & 0xFFFF) / 65535.0f; }

// Flat at t = 0 and t = 1, so neighbouring noise cells join without a visible crease.
float smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

// Above 1 the colour moves towards white instead of being multiplied, which also brightens black:
// a channel of 100 at light 1.5 becomes 178, and at light 2 it is 255.
Rgb lit(Rgb base, float light) {
  if (light <= 1) return {channel(base.r * light), channel(base.g * light), channel(base.b * light)};
  const float up = light - 1;
  return {channel(base.r + (255 - base.r) * up), channel(base.g + (255 - base.g) * up),
          channel(base.b + (255 - base.b) * up)};
}

Rgb mixed(Rgb a, Rgb b, float t) {
  return {channel(a.r + (b.r - a.r) * t), channel(a.g + (b.g - a.g) * t), channel(a.b + (b.b - a.b) * t)};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

// Expects x and y inside the canvas and alpha in sixteenths. Opaque paint, or paint on an empty or
// shadow pixel, replaces what was there.
void Canvas::cover(int x, int y, Rgb c, int alpha) {
  Paint& p = pixels_[index(x, y)];
  if (alpha >= 16 || p.alpha == 0 || p.shadow) {
    p.colour = c;
    p.alpha = static_cast<uint8_t>(std::max(alpha, p.shadow ? 16 : 0));
    // A pixel cannot be shadow and half transparent at once, so soft paint on a shadow becomes
    // opaque and is darkened instead: alpha 8 with a channel of 200 gives 100 at alpha 16.
    if (p.shadow && alpha < 16) p.colour = mixed(Rgb{}, c, static_cast<float>(alpha) / 16);
    p.shadow = false;
    return;
  }
  p.colour = mixed(p.colour, c, static_cast<float>(alpha) / 16);
  // Fills a share of what is still open: 8 over 8 gives 8 + 8 * 8 / 16 = 12.
  p.alpha = static_cast<uint8_t>(std::min(16, p.alpha + alpha * (16 - p.alpha) / 16));
}

void Canvas::paint(const Shape& shape) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      int hits = 0, r = 0, g = 0, b = 0;
      for (int s = 0; s < 4; ++s) {
        // The two bits of s choose column and row, so the samples sit at a quarter and three
        // quarters of the pixel each way.
        const float sx = static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s & 1);
        const float sy = static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s >> 1);
        if (const std::optional<Rgb> c = shape(sx, sy)) {
          ++hits;
          r += c->r;
          g += c->g;
          b += c->b;
        }
      }
      if (hits == 0) continue;
      // Divides by the hits, not by 4, so uncovered samples lower only the alpha and do not darken
      // the edge. Three hits give alpha 12.
      const Rgb average{static_cast<uint8_t>(r / hits), static_cast<uint8_t>(g / hits), static_cast<uint8_t>(b / hits)};
      cover(x, y, average, hits * 4);
    }
  }
}

void Canvas::paint_hard(const Shape& shape) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (const std::optional<Rgb> c = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
        cover(x, y, *c, 16);
    }
  }
}

void Canvas::shadow_ellipse(float cx, float cy, float rx, float ry) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Paint& p = pixels_[index(x, y)];
      if (p.alpha == 0 && in_ellipse(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, cx, cy, rx, ry))
        p.shadow = true;
    }
  }
}

// Shadow pixels have alpha 0 and would be wiped too without the test for them.
void Canvas::clear_below(int alpha) {
  for (Paint& p : pixels_) {
    if (!p.shadow && p.alpha <= alpha) p = Paint{};
  }
}

// Blends the values at the four corners of the cell around the point; floor, unlike a cast, also
// finds the right cell for negative coordinates. The scale must not be 0.
float noise(uint32_t seed, float x, float y, float scale) {
  const float fx = x / scale, fy = y / scale;
  const auto x0 = static_cast<int32_t>(std::floor(fx)), y0 = static_cast<int32_t>(std::floor(fy));
  const float tx = smooth(fx - static_cast<float>(x0)), ty = smooth(fy - static_cast<float>(y0));
  const float top = lattice(seed, x0, y0) + (lattice(seed, x0 + 1, y0) - lattice(seed, x0, y0)) * tx;
  const float bottom = lattice(seed, x0, y0 + 1) + (lattice(seed, x0 + 1, y0 + 1) - lattice(seed, x0, y0 + 1)) * tx;
  return top + (bottom - top) * ty;
}

bool in_ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1;
}

// The clamp holds the nearest point on the segment, which gives round ends; a segment of no length
// becomes a disc.
bool near_segment(float x, float y, float x0, float y0, float x1, float y1, float half) {
  const float vx = x1 - x0, vy = y1 - y0;
  const float len2 = vx * vx + vy * vy;
  const float t = len2 > 0 ? std::clamp(((x - x0) * vx + (y - y0) * vy) / len2, 0.0f, 1.0f) : 0.0f;
  const float dx = x - (x0 + t * vx), dy = y - (y0 + t * vy);
  return dx * dx + dy * dy <= half * half;
}

// Counts the edges crossed to the right of the point; an odd count is inside. Level edges fail the
// first test, so the division never meets a zero. With no points the loop does not run and the
// answer is false.
bool in_polygon(float x, float y, const std::vector<float>& xs, const std::vector<float>& ys) {
  bool inside = false;
  for (size_t i = 0, j = xs.size() - 1; i < xs.size(); j = i++) {
    if ((ys[i] > y) != (ys[j] > y) && x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i]) inside = !inside;
  }
  return inside;
}

}  // namespace demodata
