// A small frame of random pixels and depths, with random texels to sample, for tests that draw one
// thing two ways and compare the frames.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/d3d/raster.h"

namespace d3dtest {

struct RandomFrame {
  int width, height;
  std::vector<uint16_t> pixels, depths;
  std::vector<uint32_t> texels;

  RandomFrame(int w, int h, int texelCount, uint32_t seed)
      : width(w), height(h), pixels(w * h), depths(w * h), texels(texelCount) {
    std::mt19937 rng(seed);
    for (auto& p : pixels) p = static_cast<uint16_t>(rng());
    for (auto& z : depths) z = static_cast<uint16_t>(rng());
    for (auto& t : texels) t = static_cast<uint32_t>(rng());
  }

  // The frame as a target clipped to left, top, right, bottom (right and bottom exclusive).
  plat::d3d::RasterTarget target(int left, int top, int right, int bottom) {
    plat::d3d::RasterTarget t;
    t.pixels = reinterpret_cast<uint8_t*>(pixels.data());
    t.pitch = width * 2;
    t.z = depths.data();
    t.zPitch = width;
    t.clipLeft = left;
    t.clipTop = top;
    t.clipRight = right;
    t.clipBottom = bottom;
    return t;
  }
  plat::d3d::RasterTarget target(const int* clip) { return target(clip[0], clip[1], clip[2], clip[3]); }
};

}  // namespace d3dtest
