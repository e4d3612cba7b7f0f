// The entry points of the particle, casting and debris kinds for the dispatcher and for the
// creators' callers in other libraries.
#pragma once

// Runs the step of an emitter, casting animation, spell, summoning, creature or decoration kind:
// every kind the dispatcher gives to this table, all but the vessel's 100; false for any other kind.
bool step_particle_effect(int kind, int ticks, int passCount, int slot);
// Whether `kind` has a step here.
bool has_particle_step(int kind);

// Starts effect `kind` with `count` arguments in the order its creator takes them (13: troop; 20,
// 23, 24, 32: troop, column, row, value); the slot, or -1 for no slot or another kind. What the
// troop library's `createEffect` is to call.
// The spells run and start here too: kinds 14, 15, 22, 25, 26, 28 to 31, 33, 38, 42 and 51 (spell_*.h;
// 14 takes troop, n, unused, column, row, spread; 31 troop, column, row, height, count and an optional
// throw vector; 51 a troop for the volley at the mouse, kEffectCreator51b the caster's volley).
int create_effect_by_kind(int kind, const int* args, int count);

// The standing effect of a level's map object: creator 16 (a, b: the smoke of object ~a at cell
// index b) or 41 (a, b, c, d: an eruptor, see start_eruptor); other creators are not made here.
// Also 58 (a, b, c: start_swimmer) and 59 (a, b, c, d: start_decoration_loop).
void create_object_effect(int creator, int a, int b, int c, int d);
