// Row D of the draw table: sprites drawn fainter by the call's level threshold. One entry point per
// encoding type serves both pixel formats (the format of channelMasks).
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// The class of each type 0 selector under the current threshold n: translucent class 0..15 (keeps
// 15 - k sixteenths of the target, colour from slice k), or one of these.
constexpr uint8_t kLevelClassSkip = 16;   // the run is passed over
constexpr uint8_t kLevelClassBlock = 17;  // selector 63: a block run
constexpr int kLevelClassEntries = 64;
constexpr int kLevelBlockEntries = 16;
constexpr int kLevelBlendEntries = 4;

// Rebuilt from the parameter at the start of every call of the drawer that uses them.
extern uint8_t levelClassMap[kLevelClassEntries];  // selector -> class
extern uint8_t levelBlockMap[kLevelBlockEntries];  // block level -> lowered level
extern uint8_t levelBlendMap[kLevelBlendEntries];  // type 2 blend code -> the code drawn

// Threshold n (low 16 bits of the parameter, 0..16): selectors 0..15 below n are skipped, the
// others lowered to class s - n; 16..47 are class 0, 48..62 skipped, 63 a block run. Block levels
// below n become 0, the others are lowered by n.
void set_level_class_maps(uint32_t param);
// Bits 2-3 of the parameter, p: each blend code c is drawn as max(0, c - (3 - p)).
void set_level_blend_map(uint32_t param);

// Slots 0 and 1 of row D: an encoding type 0 sprite with its translucent runs and block pixels
// lowered by the threshold; shadow, brighten and glow runs are drawn as translucent class 0.
void draw_level_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);

// Slots 4 and 5 of row D: an encoding type 2 sprite with its blend codes lowered by bits 2-3 of the
// parameter; no run falls below a quarter strength.
void draw_level_quarter_blend_sprite(int32_t x, int32_t y, const RleSprite* sprite, uint32_t param);
