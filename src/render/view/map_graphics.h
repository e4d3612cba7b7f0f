// The map graphics of a battle: one record per graphic id that a cell's ground names. A graphic
// of one frame points at its sprite; one of two or more frames at an array of frame sprites.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

struct MapGraphic {
  uint8_t frameCount;  // 0 nothing to draw, 1 a still tile, 2 or more animated
  uint8_t unused;
  uint8_t flags;
  const void* image;  // const RleSprite* for 0..1 frames, const RleSprite* const* for more
  int16_t libraryId;
  // Not negative: the animation's phase offset. Negative: MG_STILL_PHASE in bits 0..11 shows
  // frame 0, else the bitwise complement of the effect slot that animates the graphic.
  int16_t phase;
};
constexpr int16_t MG_STILL_PHASE = 0xFFF;

constexpr int kMapGraphicSlots = 0x8000;  // the low 15 bits of a cell's graphic word
extern MapGraphic* mapGraphics;           // the level's table, kMapGraphicSlots records or null
extern int32_t mapGraphicCount;           // records present

// The sprite of frame `frame` (null when absent).
const RleSprite* map_graphic_frame(const MapGraphic& g, int frame);

// Forgets the table (it belongs to the level).
void reset_map_graphics();
