// Casting effects that carry a special ability's casting and hand it back to `use_ability` when
// they end (`handBackAbility`), or at once when they cannot start, so no ability is lost.
//
// 38 aura: sparks around the caster's first figure (`x`, `y`, followed each pass) rise one after
//    another and close in on it. `length` a release clock (1 a pass below 6 ticks, else ticks / 5):
//    the first spark starts released, each further one when the clock passes 7 (one a pass; the
//    clock keeps its remainder mod 7). A spark spends itself above height 400 (`step` counts them
//    from 1). When none is left, or the caster dies, the ability goes back.
// 42 rings: three arcs (30..150, 150..270, 270..390 degrees), one slot each; `step` the angle and
//    `length` the end angle; `x`, `y` the emission point at radius `arcB` (80). Each tick makes two
//    passes of at least 3 ticks, sweeping a degree a tick and emitting grey puffs; the first arc
//    that has swept and whose puffs have settled hands the ability back while the caster's first
//    phase runs.
#pragma once

// The slot made (rings: the last arc's), or -1 after handing the ability back.
int start_casting_aura(int caster, int col, int row, int n);
int start_casting_rings(int caster, int col, int row, int n);

void tick_casting_aura(int ticks, int passCount, int slot);
void tick_casting_rings(int ticks, int passCount, int slot);
