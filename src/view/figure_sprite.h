// The sprite a figure shows: its animation set, direction and phase. The lookup also keeps the
// figure's words in range as it goes: it reduces the facing and the phase, lets idle heroes blink
// and flying heroes flap, and advances the frame of a shooting figure.
//
// Animation set record: byte 0 the set type, byte 1 the frame count f, then 32-bit sprite slots.
// Set types 5, 10, 11, 13, 14 hold f frames per direction (entry facing * f + phase); type 2 one
// per direction; type 3 two; type 4 three, of which the first is shown. A set slot of 10000 or less
// names a set that is not loaded.
//
// Every failure gives null: a figure outside 1..4098 or missing, an unloaded set, a frame count of
// 0, a set type outside the list, an entry past the slots of its set type, a sprite outside the
// troop's graphics window or whose archive head (10 bytes before it) does not start with "G". The
// set records themselves lie on the level heap, outside the window.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

constexpr uint32_t kNoAnimationSet = 10000;  // set slots of this or less are ids, not sets
constexpr int32_t kHeroDeadSet = 12;
constexpr int32_t kHeroFlyingIdleSet = 13;
constexpr uint8_t kFlyingKind = 126;  // the troop's unit kind of flying troops
constexpr uint8_t kOutsiderClass = 'o';

const RleSprite* get_figure_sprite(int32_t figure);

// The raw slot k of the figure's animation sets (heroes have 20, others 10); 0 outside them.
uint32_t figure_animation_slot(int32_t figure, int32_t k);

// The frame count of the figure's current animation set (checked like the lookup's own); 0 when
// the set is not loaded.
int32_t figure_animation_frames(int32_t figure);

// Sprite `entry` of the figure's animation set k, checked like the lookup's own (window, head);
// null when the set is not loaded.
const RleSprite* animation_set_sprite(int32_t figure, int32_t k, int32_t entry);
