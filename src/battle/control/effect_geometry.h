// The geometry and shared rules of the particle, casting and later effect kinds: the effect pixel
// frame, the conversions from pixels back to cells, the hex ring walk, the homing step, the line
// walker, a random troop member, the victim list, the hand-back of a casting to `use_ability` and
// the effect's own map object.
//
// Contract:
// - Slot fields. The effect kinds name the EffectSlot fields by their use; in record order:
//     kind   x   y   height       timer  counter  stepY  stepX  col    row    aux          dir        owner
//     kind   x   y   startHeight  step   length   signY  signX  distX  distY  accumulator  direction  owner
//     param  param2  count         data
//     arcA   arcB    launchHeight  picture
//   (second line: the EffectSlot member). `data` holds the address-window address of the slot's
//   particle array or victim list, whose length is `count`.
// - Pixel frame. Map pixels with a margin of seven columns and seven rows: the anchor of cell (c, r)
//   is X = 42 (c + 7) - (21 when r + 7 is odd), Y = 34 (r + 7); its centre adds 21 to both. The
//   raised frame counts six margin rows (r + 6 in both places).
// - Integer divisions truncate toward zero, so negative pixels round toward zero in every conversion.
// - `rand` is the battle's dice or the drawing's generator (0..32767); a random a..b is a + rand mod (b - a + 1).
// - Cells off the map are skipped by the ring walk and the victim list but still walked through.
#pragma once

#include <cstdint>

#include "battle/control/particle_pool.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/hex_cell.h"
#include "platform/sys/addrwin.h"

constexpr int kEffectObjectType = 12;   // "Effekt": the map object through which the view meets an effect
constexpr int kParticleObjectType = 7;  // "Partikel"

// ---- Random draws ----
// The battle's dice, for what an effect changes in the battle.
int effect_rand();
// A random value lo..hi.
int effect_rand_between(int lo, int hi);
// The drawing's generator, for what only changes how an effect looks (a particle's course or
// colour): the effects run on every copy of a network battle, and the battle's dice stay alike.
int effect_look_rand();
int effect_look_between(int lo, int hi);
// An opaque light colour: each of red, green and blue 200..255 (drawn in that order, from the
// drawing's generator).
uint32_t random_light_colour();

// ---- Pixel frame ----
inline int effect_anchor_x(int col, int row) { return 42 * (col + 7) - (((row + 7) & 1) ? 21 : 0); }
inline int effect_anchor_y(int row) { return 34 * (row + 7); }
inline int effect_centre_x(int col, int row) { return effect_anchor_x(col, row) + 21; }
inline int effect_centre_y(int row) { return effect_anchor_y(row) + 21; }
inline int raised_anchor_x(int col, int row) { return 42 * (col + 7) - (((row + 6) & 1) ? 21 : 0); }
inline int raised_anchor_y(int row) { return 34 * (row + 6); }

// ---- Pixel-to-cell conversions (rp = Y / 34); each kind uses the one it names ----
// row rp - 7; column (X - 10) / 42 - 7 for odd rp, (X + 21) / 42 - 7 for even.
HexCell debrisCell(int x, int y);
// row rp - 5; column X / 42 - 7 for odd rp, (X + 21) / 42 - 7 for even.
HexCell swarmCell(int x, int y);
// row rp - 6; column (X + 21) / 42 - 7 for odd rp, X / 42 - 7 for even.
HexCell trailCell(int x, int y);
// row rp - 6; column X / 42 - 8 for odd rp, (X + 21) / 42 - 8 for even.
HexCell volleyCell(int x, int y);
// No margin: row rp; column X / 42 for odd rp, (X + 21) / 42 for even.
HexCell flightCell(int x, int y);
// A flying creature at this flightCell has left the map: column below -2 or above width + 10, row
// below -2 or above height + 10.
bool flightLeftMap(HexCell cell);

// ---- Ring walk ----
// Whether the cell lies on the loaded map.
bool effect_cell_on_map(HexCell c);
// Visits the cells of hex ring `radius` around `centre`: radius 0 visits the centre once when
// `withCentre`, else nothing. Otherwise it starts `radius` steps out in `startDir`, then walks six
// sides of `radius` steps, the first in `firstSide` and each further one in the next direction
// (mod 6), visiting each cell before stepping: 6 radius cells in walking order. Cells off the map
// are not visited. `visit(HexCell)` is called for each.
template <class Visit>
void walkRing(HexCell centre, int radius, int startDir, int firstSide, bool withCentre, Visit&& visit);

// ---- Motion ----
// Sine and cosine of i turns / 256 (i x 6.2831854 / 256, i taken modulo 256), as single floats from
// one table, as the 3D engine's tables hold them.
float sin256(int i);
float cos256(int i);
// Moves the slot's x and y toward (tx, ty) by 2 t pixels on each axis that is more than 2 t away;
// true when the rounded distance after the move is below 2 t.
bool homeOn(EffectSlot& s, int tx, int ty, int t);
// One line-walk step: while accumulator < distX it adds distY and moves x by signX; then while
// accumulator >= distX it subtracts distX and moves y by signY (once each).
void walkLine(EffectSlot& s);
// Fills the line-walk fields from (x0, y0) toward (x1, y1): distances, signs (1 when the end is at
// or beyond the start), length = the larger distance, accumulator = length / 2, step = 1.
void start_line_walk(EffectSlot& s, int x0, int y0, int x1, int y1);

// ---- Troops ----
// A figure of the troop: for two or more figures the one at rand mod figureCount of its list, else
// its first; 0 when the troop does not exist.
int randomMember(int troop);
// Whether the troop's first figure is in its casting phase (casting bit set) and the troop lives.
bool caster_casting(int troop);
// The caster's point of the casting kinds: x = 42 c + 315 + 21 ((r + 7) odd) - the figure's x
// offset, y = 34 (r + 7) + 21 - its y offset, minus its altitude when `withAltitude`. False when the
// troop has no first figure.
bool caster_point(int troop, bool withAltitude, int* x, int* y);
// Calls `use_ability` with the troop and the ability it is casting (its ability number less one);
// nothing when it casts none.
void handBackAbility(int troop);

// ---- Victims ----
// Fills the slot's victim list (16-bit figure indices at `data`, capacity `count`) from rings 1 to
// `largestRing` around the centre (ring walk from direction 0, first side 2). Each of the three
// figures of a cell that belongs to a troop other than `owner` and passes `test(figure)` is written
// at the list's position, which advances only while below count - 1 (later finds overwrite the last
// entry). With `blockByFirst`, a figure of a troop that moves as one block is listed as its troop's
// first figure. Capacity 0 or 1 counts and writes nothing. The number counted goes to `length` and
// is returned.
using VictimTest = bool (*)(int figure);
int gatherVictims(int slot, HexCell centre, int largestRing, VictimTest test, bool blockByFirst);

// ---- The effect's map object ----
// Creates a type-12 object with the slot index as graphic id at the cell and keeps its index in
// `accumulator`; false when it could not be made.
bool claimEffectObject(int slot, int col, int row);
// Removes that object from the slot's cell (`distX`, `distY`).
void release_effect_object(int slot);

// ---- Particle arrays ----
inline Particle* slot_particles(const EffectSlot& s) {
  return plat::from_addr32<Particle>(static_cast<uint32_t>(static_cast<int32_t>(s.picture)));
}
inline void set_slot_particles(EffectSlot& s, void* p) { s.picture = static_cast<int32_t>(plat::to_addr32(p)); }
// Releases the slot's array (pool run or level-heap block) and frees the slot.
void end_particle_effect(int slot);
// `count` particles from the pool (or the level heap), zeroed; null when there is no memory.
Particle* take_particles(int count);
// `count` particles from the level heap only, zeroed; null when there is none.
Particle* take_level_particles(int count);
// `count` particles as take_particles gives them, stored in effect slot `slot`; when there is no
// memory the slot is released and the result is null.
Particle* take_slot_particles(int slot, int count);
// Glowing particles: each a random light colour (drawn in order), age 1, frame 10.
void light_particles(Particle* ps, int count);

template <class Visit>
void walkRing(HexCell centre, int radius, int startDir, int firstSide, bool withCentre, Visit&& visit) {
  const auto on_map = [](HexCell c) { return effect_cell_on_map(c); };
  if (radius <= 0) {
    if (radius == 0 && withCentre && on_map(centre)) visit(centre);
    return;
  }
  HexCell c = centre;
  for (int i = 0; i < radius; ++i) c = hex_neighbour(c, ((startDir % 6) + 6) % 6);
  for (int side = 0; side < 6; ++side) {
    const int dir = (((firstSide + side) % 6) + 6) % 6;
    for (int i = 0; i < radius; ++i) {
      if (on_map(c)) visit(c);
      c = hex_neighbour(c, dir);
    }
  }
}
