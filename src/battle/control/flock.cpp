/*
 * Launches and moves the creatures, each in its own effect slot. A vulture steers: its tick turns
 * the heading a little, moves the point along it and starts a new flight at an edge once the map
 * is left. Birds and bats share one path: `flock_starts_here` decides whether this machine
 * launches and informs the peers, `release_flock` fixes start point and velocity, and `tick_flock`
 * computes the position from these until the creature leaves the map.
 */
#include "battle/control/flock.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/hooks.h"
#include "battle/control/narrow_fields.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr double kPi = 3.1415;
constexpr double kPiForDirection = 3.141592;
constexpr int kRemoteController = 4;

// The remainder of a negative number is negative or zero in C++, so 256 is added and the remainder
// taken again: -7 becomes 249.
int wrap256(int i) { return ((i % 256) + 256) % 256; }

// `picture` holds the float's bit pattern here, so a vulture's heading has to be read and written
// through this pair, not as an integer.
float vulture_heading(const EffectSlot& s) { return std::bit_cast<float>(static_cast<int32_t>(s.picture)); }
void set_vulture_heading(EffectSlot& s, float h) { s.picture = std::bit_cast<int32_t>(h); }

// A new place at a random map edge, heading inward, with new turning values.
void place_at_edge(EffectSlot& s) {
  const int width = mapWidth, height = mapHeight;
  const int c = effect_rand() % (width + 1);
  const int r = effect_rand() % (height + 1);
  int x = 0, y = 0, heading = 0;
  switch (effect_rand() % 4) {
    case 0:
      x = 42 * c + 21, y = 21;
      heading = 100 + effect_rand() % 161;
      break;
    case 1:
      x = 42 * width + 21 - ((r & 1) ? 21 : 0), y = 34 * r + 21;
      heading = 190 + effect_rand() % 161;
      break;
    case 2:
      x = 42 * c + 21 - ((height & 1) ? 21 : 0), y = 34 * height + 21;
      heading = 100 + effect_rand() % 161;
      break;
    default:
      x = 21 - ((r & 1) ? 21 : 0), y = 34 * r + 21;
      heading = effect_rand() % 81;
      break;
  }
  s.x = i16(x);
  s.y = i16(y);
  set_vulture_heading(s, static_cast<float>(heading));
  s.distX = i16(10 + effect_rand() % 21);
  s.distY = i16(10 + effect_rand() % 21);
  s.signY = i16(10 + effect_rand() % 21);
  s.signX = i16(10 + effect_rand() % 21);
  // The turning is computed from `step`, so a new flight has to begin its curve at 0.
  s.step = 0;
  s.length = 0;
  s.accumulator = 0;
  s.arcA = 0;
  s.arcB = 0;
}

// Step 1 of a flock launch: false when this machine does not start it. A peer's flock comes with a
// complemented troop.
bool flock_starts_here(int* troop, bool birds, int col, int row, int n, int fromCol, int fromRow) {
  // The complement keeps troop 0 recognisable, since ~0 is -1. The caller's troop number is
  // restored here, and returning before the send keeps peers from passing a flock back and forth.
  if (*troop < 0) {
    *troop = ~*troop;
    return true;
  }
  if (!controlHooks.networkGame()) return true;
  const Troop* t = troop_at(*troop);
  if (t && t->controller > kRemoteController) return false;
  // The message carries the launch arguments but none of the drawn headings.
  if (birds) {
    controlHooks.sendLaunchBirds(*troop, col, row, n, fromCol, fromRow);
  } else {
    controlHooks.sendLaunchBats(*troop, col, row, n);
  }
  return true;
}

// n creatures from the raised-frame centre of the cell; `spread` draws each heading.
template <class Heading>
void release_flock(int kind, int troop, int col, int row, int n, Heading heading) {
  const int px = raised_anchor_x(col, row) + 21, py = raised_anchor_y(row) + 21;
  for (int i = 0; i < n; ++i) {
    const int slot = claim_effect_slot(0);
    if (slot < 0) return;
    EffectSlot& s = effectSlots[slot];
    const int a = heading();
    s.owner = i16(troop);
    s.launchHeight = i16(n);
    // Here 0 degrees is east and 90 south, unlike a vulture's heading. The velocity is kept in
    // whole hundredths: heading 60 gives 50 and 86.
    s.distX = i16(static_cast<int>(std::cos(a * kPi / 180) * 100));
    s.distY = i16(static_cast<int>(std::sin(a * kPi / 180) * 100));
    s.signY = s.x = i16(px + effect_rand() % 81 - 40);
    s.signX = s.y = i16(py + effect_rand() % 81 - 40);
    s.length = i16(effect_rand() % 101);
    s.accumulator = i16(90 + effect_rand() % 21);
    s.step = 0;
    s.arcA = i16(a);
    set_effect_slot_kind(slot, kind);
  }
}

void tick_flock(int ticks, int slot) {
  EffectSlot& s = effectSlots[slot];
  // The delay has to run out before the flight clock starts; ticks that overshoot it are dropped.
  if (s.length >= 1) {
    s.length = i16(s.length - ticks);
    return;
  }
  s.step = i16(s.step + ticks);
  // Reckoning from the start point each time keeps rounding errors from adding up: `distX` 50,
  // `accumulator` 100 and `step` 40 give 20 pixels.
  const double f = static_cast<double>(s.step) / (s.accumulator >= 1 ? s.accumulator : 1);
  s.x = i16(s.signY + static_cast<int>(s.distX * f));
  s.y = i16(s.signX + static_cast<int>(s.distY * f));
  if (flightLeftMap(flightCell(s.x, s.y))) free_effect_slot(slot);
}

}  // namespace

// The fraction is cut off: 90 degrees gives 63.75 and so index 63.
int heading_index(double degrees) { return wrap256(static_cast<int>(degrees * 255 / 360)); }

int launch_vultures(int n) {
  for (int i = 0; i < n; ++i) {
    const int slot = claim_effect_slot(0);
    if (slot < 0) continue;
    place_at_edge(effectSlots[slot]);
    set_effect_slot_kind(slot, kEffectVulture);
  }
  return n;
}

void tick_vulture(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  s.step = i16(s.step + ticks);
  const double timer = s.step;
  const double turn = (s.distX * sin256(static_cast<int>(s.signY * 0.01 * timer)) +
                       s.distY * sin256(static_cast<int>(s.signX * 0.01 * timer))) *
                      0.02;
  s.arcB = i16(static_cast<int>(turn * 60));
  double heading = vulture_heading(s) + turn;
  // With sines within -1..1 and amplitudes up to 30 a turn is at most 1.2 degrees, so one
  // correction is enough.
  if (heading < 0) heading += 360;
  if (heading >= 360) heading -= 360;
  set_vulture_heading(s, static_cast<float>(heading));
  const int k = heading_index(heading);
  s.x = i16(s.x + static_cast<int>(ticks * sin256(k)));
  s.y = i16(s.y - static_cast<int>(ticks * cos256(k)));
  if (flightLeftMap(flightCell(s.x, s.y))) place_at_edge(s);
}

void launch_birds(int troop, int col, int row, int n, int fromCol, int fromRow) {
  if (!flock_starts_here(&troop, true, col, row, n, fromCol, fromRow)) return;
  const int px = raised_anchor_x(col, row) + 21, py = raised_anchor_y(row) + 21;
  const int fx = 42 * fromCol + 21 - ((fromRow & 1) ? 21 : 0), fy = 34 * fromRow + 21;
  const int direction = static_cast<int>(std::atan2(py - fy, px - fx) * 180 / kPiForDirection);
  release_flock(kEffectBird, troop, col, row, n, [&] { return direction + effect_rand() % 81 - 40; });
}

void launch_bats(int troop, int col, int row, int n) {
  if (!flock_starts_here(&troop, false, col, row, n, 0, 0)) return;
  release_flock(kEffectBat, troop, col, row, n, [] { return effect_rand() % 357; });
}

void tick_flock_bird(int ticks, int, int slot) { tick_flock(ticks, slot); }
void tick_flock_bat(int ticks, int, int slot) { tick_flock(ticks, slot); }
