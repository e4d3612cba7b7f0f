// What the frame's drawers read of the world clock, the battle view and the battle window through
// gfx3dHooks, so that the 3D engine never depends on the libraries that own these words.
#pragma once

#include <cstdint>

// The world clock's precipitation particles: four parallel arrays of kPrecipitationParticles.
// x and y are screen positions of the ground point, height the pixels above it; kind is a rain
// drop's state or a snow flake's sway phase.
constexpr int kPrecipitationParticles = 1500;
struct PrecipitationArrays {
  int32_t* x = nullptr;
  int32_t* height = nullptr;
  int32_t* y = nullptr;
  uint8_t* kind = nullptr;
};

// The frame's queue of screen sprites as parallel columns of `count` rows: type (1 ring, 2 fire,
// 3 troop marker, 4 building health bar, 89 and 90 deployment markers), aux (a figure index or a
// bar value), id (a size, a texture-cache graphic or a troop index) and the screen position.
struct SpriteQueueView {
  int count = 0;
  const uint16_t* type = nullptr;
  const uint16_t* aux = nullptr;
  const uint16_t* id = nullptr;
  const int16_t* x = nullptr;
  const int16_t* y = nullptr;
};

// The words of a move drag: the button, the pending order kind, the cell under the mouse and the
// cell where the press began, and the view's scroll position (map pixels).
struct BattleWindowView {
  int32_t leftButtonHeld = 0;
  int32_t pendingOrderKind = 0;
  int32_t hoverCol = 0, hoverRow = 0;
  int32_t orderTargetCol = 0, orderTargetRow = 0;
  int32_t scrollX = 0, scrollY = 0;
};
