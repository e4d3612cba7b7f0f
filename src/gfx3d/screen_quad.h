// One static four-corner screen quad of the effect drawers, overwritten in place for every draw:
// corners (−1, −1), (1, −1), (−1, 1), (1, 1) at z −25, rhw 1, texture co-ordinates (0, 0), (1, 0),
// (0, 1), (1, 1). A drawer keeps one for the whole run and draws each particle or sprite with it
// as one 4-vertex strip (wait | do-not-update-extents | do-not-light).
#pragma once

#include <cstdint>

#include "platform/d3d/d3d_types.h"
#include "platform/d3d/device.h"

class ScreenQuad {
 public:
  explicit ScreenQuad(uint32_t colour);
  // The square of half size h around (cx, cy), all four corners in `colour`. A negative half size
  // mirrors the square.
  void DrawSquare(plat::d3d::Device* device, float cx, float cy, float h, uint32_t colour);
  // The rectangle (left, top)–(right, bottom) in `colour`; v runs from 0 at the top to 1 at the bottom.
  void DrawRect(plat::d3d::Device* device, float left, float top, float right, float bottom, uint32_t colour);
  const plat::d3d::D3DTLVERTEX* vertices() const { return v_; }

 private:
  plat::d3d::D3DTLVERTEX v_[4];
};
