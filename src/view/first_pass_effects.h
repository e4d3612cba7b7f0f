// The first drawList pass's timed objects: rings, explosions and flashes. Each entry names its map
// object; an object whose counter runs out is taken off the map here.
//  - ring (kind 3): queues screen sprite 1 with id min(p1, 9); p1 counts down by 1 a frame, and the
//    ring goes when p1 was 0 or has become 127 or more;
//  - explosion (kind 8): frame 1020 + (frame count mod 10) of the texture cache on the flat square,
//    sized by value 2 of the effect slot that the graphic id names times the texture's size / 256,
//    blended by source alpha and turned by (frame count mod 50) x 0.12; a graphic id outside the 300
//    slots draws nothing;
//  - flash (kind 15): texture slot 33 on the flat square, p1 x 50 / 8 in size, in the colour of
//    the graphic id, added to the frame; p1 grows by 2, the flash goes at 20 or more, else p1 grows
//    by 1 more and the flash goes when that wrapped it to 0.
#pragma once

#include <cstdint>

void draw_ring_entry(int32_t entry);
void draw_explosion_entry(int32_t entry);
void draw_flash_entry(int32_t entry);

// Screen sprite types of the first pass.
constexpr int kRingSprite = 1;
constexpr int kFireSprite = 2;
constexpr int kBuildingBarSprite = 4;
