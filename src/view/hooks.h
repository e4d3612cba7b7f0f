// What the battle view calls in the libraries above it (the battle interface). The game program
// wires every hook at start-up; until then each does nothing.
#pragma once

#include <cstdint>

#include "platform/ddraw/ddraw.h"
#include "platform/sound/sound.h"

struct TrafficStats;

struct ViewHooks {
  // Tool tip
  // Draws the troop's info card (`draw_unit_card`) into the top-left width x height pixels of the
  // surface.
  void (*drawUnitCard)(int32_t troop, int32_t figure, plat::dd::Surface* surface, int32_t width, int32_t height);
  // Copies a 16-bit picture into the frame (`blit_keyed_sprite16`): clipped, colour-key pixels
  // skipped, blended by alpha 0..255.
  void (*blitKeyedSprite16)(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* pixels, int32_t pitch,
                            int32_t alpha);
  // Map objects and figures of the main pass
  // `CCommandBar::TestSelection` (troop): positive when the troop or its group leader is in the
  // selection list, else 0 or negative.
  int32_t (*testSelection)(int32_t troop);
  // Debug overlay
  // Non-zero while a network game runs (`multiplayerOn`).
  int32_t (*multiplayerOn)();
  // Draws the incoming and outgoing traffic graphs (`draw_traffic_graph`).
  void (*drawTrafficGraph)();
  // The network game's traffic counters and last message types (the session's record).
  void (*trafficStats)(TrafficStats* out);
  // The played position of a sample handle in bytes (`AIL_sample_position`).
  int32_t (*samplePosition)(plat::HSAMPLE sample);
  // Frame end
  // `CCommandBar::Draw` (): the command bar panel into the frame.
  void (*drawCommandBar)();
  // `CCommandBar::NextGroupMoveTarget` (out column, out row): the next troop of the selection with
  // its target cell, -1 when the selection is exhausted.
  int32_t (*nextGroupMoveTarget)(int32_t* col, int32_t* row);
  // `draw_frame_box` (x0, y0, x1, y1, style, blend): a framed box between the corners.
  void (*drawFrameBox)(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t style, int32_t blend);
};
extern ViewHooks viewHooks;

// Every hook back to its do-nothing default.
void reset_view_hooks();
