// The rippling water of a menu screen: a texture laid over a 20 × 20 grid of points whose heights
// follow a simple wave equation, with a random drop every frame. Point (row i, column j) is at
// index i × 20 + j; x and z are its screen position, y its height.
//
// Draw, once per menu frame inside the caller's 3D pass: a drop of height −45..50 on a random
// point of the current grid (edge points too), one wave step, the current grid drawn as 19 × 19
// four-vertex strips in white at half opacity, a point (x, h, z) at screen (x + h/4, z + h/2) with
// texture co-ordinates (column / 19, row / 19), and then the grids exchanged. The wave step writes
// the inner points of the previous grid only: h = (own + four neighbours) / 4 − previous, damped by
// h / waterDamping; so an edge height alternates between two values and never spreads.
#pragma once

#include <cstdint>

#include "platform/d3d/d3d_types.h"
#include "platform/d3d/device.h"

constexpr int kWaterGridSide = 20;
constexpr int kWaterPoints = kWaterGridSide * kWaterGridSide;

class CWaterSurface {
 public:
  explicit CWaterSurface(uint32_t damping) : waterDamping(damping) {}
  ~CWaterSurface() {}
  CWaterSurface(const CWaterSurface&) = delete;
  CWaterSurface& operator=(const CWaterSurface&) = delete;

  // Both grids flat over the rectangle (screen pixels): point (i, j) at (x + j·width/20, 0, y + i·height/20).
  void Init(int32_t x, int32_t y, int32_t width, int32_t height);
  void Draw(plat::d3d::Device* device, plat::d3d::Texture* texture);
  void Step();
  void SwapGrids();
  uint32_t GetDamping() const { return waterDamping; }
  // Heights −20 at point (1, 1) and −30 at (10, 10) of the current grid.
  void Splash();
  void AddPhase(float value) { waterPhase += value; }

  float waterPhase = 0;
  plat::d3d::D3DVECTOR waterGrid[kWaterPoints];
  plat::d3d::D3DVECTOR waterPrevGrid[kWaterPoints];
  uint32_t waterDamping;

 private:
  void Drop();
};

extern CWaterSurface waterSurface;
