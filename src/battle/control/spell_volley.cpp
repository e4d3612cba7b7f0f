/*
 * Launches a cloud of missiles and flies them to their target. launch_missile_volley fills a slot
 * and its particles, and tick_missile_volley then moves each missile by its `state`: circle while
 * it climbs, a straight course after that, and strike when its passes run out. strike is what
 * lowers `arcB`, and at 0 the slot is closed. start_volley_at_mouse fills a slot of the same kind
 * but puts other values into some of the fields.
 */
#include <algorithm>
#include <cmath>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/explosion.h"
#include "battle/control/hooks.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/spell_volley.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"

namespace {

constexpr int kKindVolley = 51;
constexpr int kCircling = -1;
constexpr int kSpent = -2;
constexpr int kSpiralTop = 80;
constexpr int kFlightStep = 40;
constexpr int kStrikeDamage = 10;
constexpr int kStrikeSound = 54033;
constexpr int kMouseVolley = 500;
constexpr int kTurn = 256;

struct Point {
  int x, y;
};

// The caster's first figure in the raised frame; the target point while the caster has no record.
Point anchor(const EffectSlot& s) {
  const Troop* t = troop_at(s.owner);
  const Figure* f = t ? list_figure(*t, 0) : nullptr;
  if (!f) return {s.distX, s.distY};
  return {42 * (f->col + 7) - ((f->row + 6) & 1 ? 21 : 0) - f->pixelX + 31,
          34 * (f->row + 6) - f->altitude - f->pixelY + 1};
}

void strike(EffectSlot& s, Particle& m) {
  m.state = static_cast<uint8_t>(kSpent);
  m.life = 0;
  // Counted before the map check, so a missile whose cell is off the map still lets the slot end.
  s.arcB = i16(s.arcB - 1);
  const int owner = s.owner, tx = s.distX, ty = s.distY;
  spawn_animation_effect(owner, tx, ty, -1, 30, 64, kStrikeSound);
  const HexCell cell = volleyCell(tx, ty);
  const MapCell* c = map_cell_at(cell.col, cell.row);
  if (!c) return;
  // Copied first, so killing a figure cannot change which figures the loop visits.
  int standing[3];
  for (int i = 0; i < 3; ++i) standing[i] = c->figureSlots[i];
  for (int figure : standing)
    if (figure != 0 && damage_figure(owner, figure, kStrikeDamage) < 1) kill_figure(owner, figure, -1);
}

// Climbs the spiral; sets off for the target above its top.
void circle(const EffectSlot& s, Particle& m, Point a) {
  const int rate = std::max<int>(m.rate, 1);
  // The age is divided by the rate, so a low rate climbs faster: rate 3 passes height 80 after 243
  // ticks, rate 7 after 567. The spin goes the other way and is faster at a high rate.
  const int z = m.age / rate;
  m.z = i16(z);
  const int k = (static_cast<uint8_t>(m.vx) + rate * gameClock.GetTicks()) & (kTurn - 1);
  const int ox = static_cast<int>((kSpiralTop - z) * cos256(k));
  const int oy = static_cast<int>((kSpiralTop - z) * 0.6 * sin256(k) - z);
  m.x = i16(a.x + ox);
  m.y = i16(a.y + oy);
  if (z <= kSpiralTop) return;
  const int dx = s.distX - a.x - ox, dy = s.distY - a.y - oy;
  // The pass count below is limited to 127 because `state` is read back as a signed byte; a larger
  // one would come back negative and not count as flying.
  const int length = static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
  // A missile already over the target strikes on its first flying pass.
  m.state = static_cast<uint8_t>(std::min(length / kFlightStep, 127));
  // At length 400 the missile gets 10 passes of 40, and `vz` is -8, which takes off the 80 of
  // height by the end. A length of 20 would need a `vz` of -160, beyond a signed byte, hence the
  // clamp.
  m.vx = sat_i8(length ? dx * kFlightStep / length : 0);
  m.vy = sat_i8(length ? dy * kFlightStep / length : 0);
  m.vz = sat_i8(length ? -3200 / length : 0);
}

uint32_t side_colour(int troop) {
  // Numbers outside the table and empty slots count as side 0 and get white.
  const Troop* t = troop >= 0 && troop < kRegimentSlots ? troops[troop] : nullptr;
  switch (t ? t->side : 0) {
    case 1: return 0xFF8080FFu;
    case 4: return 0xFF80FF80u;
    case 3: return 0xFFFFFF80u;
    default: return 0xFFFFFFFFu;
  }
}

}  // namespace

int launch_missile_volley(int caster, int col, int row, int n) {
  // Odd rows of the raised frame (`row` + 6) lie half a cell to the left: column 10 gives x 735 in
  // row 4 and 714 in row 5.
  const Point target{42 * (col + 7) + 21 - ((row + 6) & 1 ? 21 : 0), 34 * (row + 6) + 21};
  const int slot = n > 0 ? claim_effect_slot(0) : -1;
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.step = 1;
  s.arcB = i16(n);
  s.launchHeight = i16(n);
  Particle* ps = take_slot_particles(slot, n);
  if (!ps) return -1;
  s.owner = i16(caster);
  s.distX = i16(target.x);
  s.distY = i16(target.y);
  for (int i = 0; i < n; ++i) {
    Particle& m = ps[i];
    m.vx = m.vy = static_cast<int8_t>(effect_rand() & 0xFF);
    const auto g = static_cast<uint32_t>(51 + effect_rand() % 103);
    m.colour = 0xFF000000u | g << 16 | g << 8 | g;
    m.life = 100;
    m.frame = i16(effect_rand() % 5);
    m.state = static_cast<uint8_t>(kCircling);
    m.rate = static_cast<uint8_t>(3 + effect_rand() % 5);
    m.age = 0;
  }
  set_effect_slot_kind(slot, kKindVolley);
  return slot;
}

int start_volley_at_mouse(int troop) {
  if (troop < 0 || troop >= kRegimentSlots)
    for (int i = 0; i < kEffectSlots; ++i)
      if (effect_slot_kind(i) == kKindVolley && effectSlots[i].owner == -1) return -1;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.step = 1;
  s.launchHeight = kMouseVolley;
  Particle* ps = take_slot_particles(slot, kMouseVolley);
  if (!ps) return -1;
  s.owner = i16(troop);
  const auto seconds = static_cast<uint32_t>(gameClock.GetSeconds());
  // The seconds are split into 16-bit halves: 70000 is stored as 4464 and 1. Below 65536 the high
  // half is 0.
  s.arcA = i16(static_cast<int>(seconds & 0xFFFF));
  s.arcB = i16(static_cast<int>(seconds >> 16));
  s.signY = 50;
  int32_t mouseX = 0, mouseY = 0;
  controlHooks.gameMouse(&mouseX, &mouseY);
  const uint32_t colour = side_colour(troop);
  for (int i = 0; i < kMouseVolley; ++i) {
    Particle& m = ps[i];
    m.x = i16(mouseX - 5);
    m.y = i16(mouseY - 55);
    m.vx = static_cast<int8_t>(effect_rand() % 361);
    m.vy = sat_i8(50 + effect_rand() % 51);
    m.colour = colour;
    m.life = i16(i < 16 ? effect_rand() % 201 : 0);
    m.frame = 0;
    m.age = 9;
  }
  set_effect_slot_kind(slot, kKindVolley);
  return slot;
}

void tick_missile_volley(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  Particle* ps = slot_particles(s);
  if (!ps || s.arcB == 0) return end_particle_effect(slot);
  // Found again each pass, so the spiral follows the caster as it moves.
  const Point a = anchor(s);
  for (int i = 0; i < s.launchHeight; ++i) {
    Particle& m = ps[i];
    // Stored unsigned, so 255 and 254 have to become -1 and -2 again before the tests.
    const int state = static_cast<int8_t>(m.state);
    if (state == kSpent || state < kCircling) continue;
    m.age = i16(m.age + ticks);
    if (state == kCircling) {
      circle(s, m, a);
      continue;
    }
    m.x = i16(m.x + m.vx);
    m.y = i16(m.y + m.vy);
    m.z = i16(m.z + m.vz);
    // States 1 and 0 both strike on this pass, so a count of 10 means ten moves.
    if (state > 0) m.state = static_cast<uint8_t>(state - 1);
    if (m.state == 0) strike(s, m);
  }
}
