// Spells and items acting on a troop, shown over each of its figures: small models (orbs, a ring,
// an aura that grows with the troop's magic), glowing sprite quads, and the fighting model of a
// possessed figure. The look is fixed per effect id; ids without one draw nothing.
//
// draw_model_effects(x, y, troop, figure): the figure's screen position, its troop and the figure.
// For each of the troop's five effect references (id in bits 24..31, troopEffects entry in bits
// 0..15, v = the entry's value) in order:
//   19, 84, 101, 131  model 1 (variants 0..3) circling at z 1, scale size / 30; alpha
//                     a = v / 15 below 749, else 64 (84: a << 25; 131: fixed 0x80)
//   37                model 3 facing the figure, alpha v / 4 below 999, else 255, drawn without
//                     its shadow flag (restored after)
//   68                model 21, 25 pixels higher at z 1.5, scale magic + 2, turning slower while
//                     the troop fights (state 3)
//   147               model 7 (variant 1) facing the figure, 0x70ffffff, scale size / 21
//   116, 148          a glowing sprite quad: an explosion frame turning with the tenths, or
//                     texture slot 80 + tenths mod 6 in a quarter white
// size is the troop's figure size. A reference whose entry lies outside troopEffects draws
// nothing. Then, for a figure whose status bit 2 is set (possessed), model 7 (variant 2) as the
// fighting model, and a troop not yet fighting is put into state 3 (set_troop_state).
//
// draw_list_model_effects(list): opens the 3D pass, sets the effect camera, and draws the model
// effects of every figure entry of drawList (0), lateList (1) or topList (2), redrawing the cursor
// while it moved; closes the pass after. Positions outside drawList are passed over.
#pragma once

#include <cstdint>

constexpr uint8_t kFigurePossessed = 0x04;  // Figure::figureMarks: shows the fighting model

void draw_model_effects(int32_t x, int32_t y, int32_t troop, int32_t figure);
void draw_list_model_effects(int32_t list);
