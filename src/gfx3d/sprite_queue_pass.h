// What the rows of the sprite queue share while it is drawn: the device, the one static quad and
// the current texture key, and the marker colour tables.
#pragma once

#include <cstdint>

#include "platform/d3d/device.h"

class ScreenQuad;

constexpr int kHealthLevels = 10;
constexpr int kMarkerSides = 12;
// Red falling from 0x7F to 0 while green rises from 0 to 0x4F, alpha 0x4F; built on first use.
extern uint32_t healthColours[kHealthLevels];
// By a troop's side 0..11.
extern const uint32_t sideMarkerColours[kMarkerSides];

// healthColours built (once).
void build_health_colours();
// healthColours forgotten.
void forget_health_colours();
// The queue's state back to its start (healthColours unbuilt; tests).
void reset_sprite_queue();

struct SpriteQueuePass {
  plat::d3d::Device* device;
  ScreenQuad* quad;
  int key;  // the texture key of the rows drawn so far: −1 none yet, 0 no texture
  // Binds slot 33 with additive blending unless the key is 33 already.
  void BindGlow();
  // Unbinds the texture (key 0) unless it is unbound already; the blend stays.
  void Unbind();
};
