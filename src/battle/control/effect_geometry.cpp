/*
 * Supplies the effect kinds with dice, pixel-to-cell conversions, motion steps, victim lists and
 * the handling of particles and map objects. The helpers keep their results in the EffectSlot
 * passed or indexed, and several share fields: the line walk and the effect object both use distX,
 * distY and accumulator, and particles and victims both use picture. A slot can therefore serve
 * only one of each pair at a time. What a slot owns must be released before the slot is freed, as
 * the release helpers read it from there.
 */
#include "battle/control/effect_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/int_math.h"
#include "battle/control/effect_types.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/ability_use.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/crt_rand.h"

namespace {

bool odd(int v) { return (v & 1) != 0; }

}  // namespace

int effect_rand() { return troopsHooks.random(); }

// Needs hi >= lo; with hi = lo - 1 the modulo would divide by zero.
int effect_rand_between(int lo, int hi) { return lo + effect_rand() % (hi - lo + 1); }

int effect_look_rand() { return plat::rand(); }

int effect_look_between(int lo, int hi) { return lo + effect_look_rand() % (hi - lo + 1); }

uint32_t random_light_colour() {
  // Separate statements fix the order of the three draws, which a single expression would leave
  // open.
  const uint32_t r = static_cast<uint32_t>(effect_look_between(200, 255));
  const uint32_t g = static_cast<uint32_t>(effect_look_between(200, 255));
  const uint32_t b = static_cast<uint32_t>(effect_look_between(200, 255));
  return 0xFF000000u + r * 65536u + g * 256u + b;
}

// Pixel (420, 340), the anchor of cell (3, 3), has rp = 10, which is even: (420 + 21) / 42 - 7 = 3
// and 10 - 7 = 3.
HexCell debrisCell(int x, int y) {
  const int rp = y / 34;
  return {(odd(rp) ? (x - 10) / 42 : (x + 21) / 42) - 7, rp - 7};
}

HexCell swarmCell(int x, int y) {
  const int rp = y / 34;
  return {(odd(rp) ? x / 42 : (x + 21) / 42) - 7, rp - 5};
}

// Reverses the raised anchors: cell (3, 3) lies at (399, 306), so rp = 9 is odd, (399 + 21) / 42 -
// 7 = 3 and 9 - 6 = 3.
HexCell trailCell(int x, int y) {
  const int rp = y / 34;
  return {(odd(rp) ? (x + 21) / 42 : x / 42) - 7, rp - 6};
}

HexCell volleyCell(int x, int y) {
  const int rp = y / 34;
  return {(odd(rp) ? x / 42 : (x + 21) / 42) - 8, rp - 6};
}

HexCell flightCell(int x, int y) {
  const int rp = y / 34;
  return {odd(rp) ? x / 42 : (x + 21) / 42, rp};
}

bool flightLeftMap(HexCell c) { return c.col < -2 || c.col > mapWidth + 10 || c.row < -2 || c.row > mapHeight + 10; }

bool effect_cell_on_map(HexCell c) {
  return mapCells && c.col >= 0 && c.row >= 0 && c.col < mapWidth && c.row < mapHeight;
}

// With t = 3, an x of 100 and a target 10 to the right, x moves to 106; if y already matches, the
// distance left is 4, below 6, and the result is true. An axis within 2 t is left alone, so the
// slot does not overshoot. With t = 0 nothing moves and the result is false.
bool homeOn(EffectSlot& s, int tx, int ty, int t) {
  const int v = 2 * t;
  int dx = tx - s.x, dy = ty - s.y;
  if (std::abs(dx) > v) s.x = i16(s.x + (dx > 0 ? v : -v));
  if (std::abs(dy) > v) s.y = i16(s.y + (dy > 0 ? v : -v));
  dx = tx - s.x;
  dy = ty - s.y;
  // Squared in 64 bits and capped at INT_MAX, so that a long distance cannot overflow the int
  // passed to the root.
  const long long squared = static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy;
  return integer_sqrt(static_cast<int>(std::min<long long>(squared, INT_MAX))) < v;
}

// For distances 4 and 2 the accumulator starts at 2; four steps move x each time and y on the
// first and third, which reaches the end. On a steep line y moves each time and x only on some
// steps. The caller stops after `length` steps, as nothing here tests for the end.
void walkLine(EffectSlot& s) {
  if (s.accumulator < s.distX) {
    s.accumulator = i16(s.accumulator + s.distY);
    s.x = i16(s.x + s.signX);
  }
  if (s.accumulator >= s.distX) {
    s.accumulator = i16(s.accumulator - s.distX);
    s.y = i16(s.y + s.signY);
  }
}

void start_line_walk(EffectSlot& s, int x0, int y0, int x1, int y1) {
  s.distX = i16(std::abs(x1 - x0));
  s.distY = i16(std::abs(y1 - y0));
  s.signX = i16(x1 >= x0 ? 1 : -1);
  s.signY = i16(y1 >= y0 ? 1 : -1);
  s.length = i16(std::max<int>(s.distX, s.distY));
  s.accumulator = i16(s.length / 2);
  s.step = 1;
  s.x = i16(x0);
  s.y = i16(y0);
}

int randomMember(int troop) {
  const Troop* t = troop_at(troop);
  if (!t) return 0;
  // The dice are drawn only when there is a choice, so a single figure leaves their sequence
  // untouched.
  if (t->figureCount >= 2) return t->figureList[effect_rand() % t->figureCount];
  return t->figureList[0];
}

bool caster_casting(int troop) {
  if (!troop_alive(troop)) return false;
  const Figure* first = member_figure(*troops[troop], 0);
  return first && (first->figureMarks & kCastingStarted);
}

// The 315 is the seven-column margin of 294 plus half a cell: cell (2, 2) without offsets gives x
// = 84 + 315 + 21 = 420 and y = 327. On false, x and y are left unwritten.
bool caster_point(int troop, bool withAltitude, int* x, int* y) {
  const Troop* t = troop_at(troop);
  const Figure* f = t ? member_figure(*t, 0) : nullptr;
  if (!f) return false;
  const int c = f->col, r = f->row;
  *x = 42 * c + 315 + (odd(r + 7) ? 21 : 0) - f->pixelX;
  *y = 34 * (r + 7) + 21 - f->pixelY - (withAltitude ? f->altitude : 0);
  return true;
}

void handBackAbility(int troop) {
  const Troop* t = troop_at(troop);
  if (!t) return;
  // The high bits hold the ability number counted from 1: 0x35 gives 3, so ability 2 is used.
  const int a = t->attackFlags >> 4;
  if (a > 0) use_ability(a - 1, troop);
}

int gatherVictims(int slot, HexCell centre, int largestRing, VictimTest test, bool blockByFirst) {
  if (slot < 0 || slot >= kEffectSlots) return 0;
  EffectSlot& s = effectSlots[slot];
  const int capacity = s.launchHeight;
  le16* list = plat::from_addr32<le16>(static_cast<uint32_t>(static_cast<int32_t>(s.picture)));
  int at = 0;
  if (capacity > 1 && list) {
    for (int ring = 1; ring <= largestRing; ++ring) {
      walkRing(centre, ring, 0, 2, false, [&](HexCell c) {
        // The index needs no check here, because walkRing passes on only cells of the loaded map.
        const MapCell& cell = mapCells[c.row * mapWidth + c.col];
        for (int figure : cell.figureSlots) {
          const Figure* f = figure_at(figure);
          if (!f || f->troop == s.owner || (test && !test(figure))) continue;
          const Troop* t = troop_at(f->troop);
          // The test has already run on the figure found, not on the first figure that replaces
          // it. Duplicates are not filtered, so a block with several figures in reach is listed
          // once for each.
          if (blockByFirst && t && t->moveFlags != 0 && t->figureList[0] != 0) figure = t->figureList[0];
          list[at] = static_cast<uint16_t>(figure);
          // With capacity 4 and six finds, the first three stay in 0..2, the rest overwrite entry
          // 3, and 3 is returned.
          if (at < capacity - 1) ++at;
        }
      });
    }
  }
  s.length = i16(at);
  return at;
}

// The caller must set distX and distY to the same cell, since release_effect_object looks for the
// object there.
bool claimEffectObject(int slot, int col, int row) {
  const int index = create_map_object(kEffectObjectType, 0, 0, 0, slot, kCreateAlways, col, row, 0);
  if (index <= 0) return false;
  effectSlots[slot].accumulator = i16(index);
  return true;
}

void release_effect_object(int slot) {
  const EffectSlot& s = effectSlots[slot];
  if (s.accumulator > 0) remove_map_object(s.distX, s.distY, s.accumulator, kRemoveByIndex);
}

void end_particle_effect(int slot) {
  EffectSlot& s = effectSlots[slot];
  free_particles(nullptr, 0, slot_particles(s));
  // Cleared before the slot is given up, so no address of the freed array stays behind.
  s.picture = 0;
  free_effect_slot(slot);
}

Particle* take_particles(int count) {
  if (count <= 0) return nullptr;
  const size_t bytes = static_cast<size_t>(count) * kParticleBytes;
  void* p = alloc_particles(levelHeap, 0, bytes);
  if (p) std::memset(p, 0, bytes);
  return static_cast<Particle*>(p);
}

Particle* take_level_particles(int count) {
  if (count <= 0 || !levelHeap) return nullptr;
  return static_cast<Particle*>(plat::heap_alloc(levelHeap, static_cast<size_t>(count) * kParticleBytes, true));
}

// On null the slot is already released, so the caller must not release it again. The count is not
// stored here; the caller keeps it.
Particle* take_slot_particles(int slot, int count) {
  Particle* ps = take_particles(count);
  if (!ps) {
    release_effect_slot(slot);
    return nullptr;
  }
  set_slot_particles(effectSlots[slot], ps);
  return ps;
}

void light_particles(Particle* ps, int count) {
  for (int i = 0; i < count; ++i) {
    ps[i].colour = random_light_colour();
    ps[i].age = 1;
    ps[i].frame = 10;
  }
}

namespace {

struct TurnTables {
  float sine[256], cosine[256];
  TurnTables() {
    for (int i = 0; i < 256; ++i) {
      const double a = i * 6.2831854 / 256;
      sine[i] = static_cast<float>(std::sin(a));
      cosine[i] = static_cast<float>(std::cos(a));
    }
  }
};
const TurnTables& turn_tables() {
  // Built on the first call; the language guarantees a single construction even when two threads
  // arrive together.
  static const TurnTables tables;
  return tables;
}

}  // namespace

// The mask also wraps negative angles: -64 becomes 192, three quarters of a turn, with a sine of
// about -1.
float sin256(int i) { return turn_tables().sine[i & 255]; }
float cos256(int i) { return turn_tables().cosine[i & 255]; }
