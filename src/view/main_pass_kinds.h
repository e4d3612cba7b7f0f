// The main pass's drawers by drawList kind; draw_main_pass (main_pass.cpp) runs them in list
// order with the 3D pass open at the start of each entry. Sprites are drawn in software after the
// pass is closed; textured quads and models keep it open. Every index an entry's records name (map
// object, effect slot, troop, figure, particle array, art member, texture) is checked: outside its
// table the piece draws nothing.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

struct Figure;
struct Troop;

// Closes an open 3D pass and draws the sprite with row `row`; a null sprite draws nothing.
void pass_sprite_now(int row, const RleSprite* sprite, int32_t x, int32_t y, uint32_t param, bool secondHalf = false);
// True when the entry's cell is seen in viewMap.
bool seen_entry(int32_t entry);
// The sprite drawn with row A centred on (x, y): its hot spot added, half its size taken off.
void centred_sprite(const RleSprite* sprite, int32_t x, int32_t y);

// Map objects (main_pass_objects.cpp).
void main_object(int32_t entry);       // 0: phase sprite, see-through test, shadow rows
void main_particles(int32_t entry);    // 7: particle sprites with their shadows
void main_dead_figure(int32_t entry);  // 11: the dying figures of outsider troops
void main_effect(int32_t entry);       // 12: by the kind of the effect slot it names
void main_tower(int32_t entry);        // 18: a tower under construction
// Items, fire, walls, roofs, vehicles (main_pass_items.cpp).
void main_item(int32_t entry);     // 19: turning items and the hover text
void main_fire(int32_t entry);     // 24
void main_wall(int32_t entry);     // 26: wall pieces and connectors to walls next door
void main_roof(int32_t entry);     // 30: the roof quad
void main_vehicle(int32_t entry);  // 47: a vehicle with the troop it carries
// Figures (main_pass_figures.cpp).
void main_figure(int32_t entry);  // 127
// The flight marker over a fleeing troop of more than one figure, or the reload marker over its
// first figure while it reloads, above the figure's sprite `s` drawn at (x, y).
void figure_marker(int32_t figure, const Figure& f, const Troop& t, const RleSprite& s, int32_t x, int32_t y);
// What is drawn over a figure's body, here and in the second late pass: the outline of a target or
// selected troop, the flight or reload marker, the model effects and a torch's light. With
// `closeAfterEffects` an open 3D pass is closed after the model effects of a set reference. False
// when the figure's entry ends (no troop, or the model effects alone were asked for).
bool dress_figure(int32_t figure, const RleSprite& s, int32_t x, int32_t y, bool closeAfterEffects);

// Effect slots as the passes read them: value n (1..12) is the n-th 16-bit word after the slot's
// position; the particle array is the slot's data word with its count, cut to what its block holds
// (null when it has none).
struct EffectSlot;
struct Particle;
int32_t slot_value(const EffectSlot& s, int n);
const Particle* slot_particles(const EffectSlot& s, int32_t* count);

// The outline colours of the figures, 16-bit pixels of the current format: the target troop's
// (green with half red and half blue), the selection's while a troop is active (red with half
// green) and while none is (blue with half red and half green).
struct OutlineColours {
  uint16_t target, selected, passive;
};
OutlineColours outline_colours();

// The "DING%d" text of the item under the mouse, in a buffer of the frame's.
constexpr int kItemTextSize = 128;
extern char itemHoverText[kItemTextSize];
