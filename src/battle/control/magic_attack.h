// One tick of a troop in the spellcasting state (B_MAGIE), run by the per-tick troop update: the
// caster keeps casting at its target troop while that troop is still within 15 cells and in
// sight. Each cast fires a bolt (weapon kind 0) that hurts the figure it hits by at most one
// point, kills it when it has no hit points left, and marks the target with a short troop effect;
// a bolt that hits nobody, or a target gone out of reach, ends the casting (B_NIX).
#pragma once

constexpr int kMagicAttackRange = 15;
constexpr int kMagicMarkSeconds = 3;
constexpr int kMagicMarkValue = 1000;

void magic_attack_step(int troop);
