/*
 * Turns an aimed shot into flying effects or immediate hits. launch_shot picks the launcher by
 * weapon kind; bolts, missiles, heavy balls and scattered shots fill the slot named in the plan,
 * volleys and bursts claim a slot per shot, and flames and wall hits act on map cells at once
 * without using a slot. A launcher writes the fields of a slot first and calls
 * set_effect_slot_kind last. Troop and figure indexes in the plan are used unchecked, so the
 * caller must pass valid ones.
 */
#include "battle/troops/missile_launch.h"

#include <algorithm>
#include <cstdlib>

#include "battle/troops/burn_marks.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/ranged_damage.h"
#include "battle/troops/structure_damage.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kPlainPicture = 116;
constexpr int kHeavyBallPicture = 98;
constexpr int kBurningPictureBase = 104;
constexpr int kLongLine = 115;  // longer lines are shortened by 100
constexpr int kWallTerrain = 19;
constexpr int kFlameCells = 5;

int roll() { return troopsHooks.random(); }
int16_t i16(int v) { return static_cast<int16_t>(v); }

// Straight-line set-up from (x, y) to (tx, ty): distances, signs, length and error term.
int set_line(EffectSlot& s, int owner, int x, int y, int tx, int ty) {
  s.x = i16(x);
  s.y = i16(y);
  s.distX = i16(std::abs(tx - x));
  s.distY = i16(std::abs(ty - y));
  s.signX = i16(tx >= x ? 1 : -1);
  s.signY = i16(ty >= y ? 1 : -1);
  // The longer axis sets the length, and half of it starts the error term. From (100, 50) to (40,
  // 70) the distances are 60 and 20, the signs -1 and 1, the length 60 and the accumulator 30.
  const int length = std::max(std::abs(tx - x), std::abs(ty - y));
  s.length = i16(length);
  s.accumulator = i16(length / 2);
  s.step = 1;
  s.owner = i16(owner);
  return length;
}

// A flat arc through the middle height (h1 + h2) / 2 + length / divisor.
void set_arc(EffectSlot& s, int h1, int h2, int length, int divisor) {
  const int m = (h1 + h2) / 2 + length / divisor;
  // For an even h2, a + b comes to h2, so the end height h1 + a + b starts out h1 too high and the
  // loop lowers a to make up for it. With h1 40, h2 20, length 60 and divisor 3, m is 50, b is 180
  // and a goes from -160 to -200.
  int a = (h2 - 2 * m) * 2;
  const int b = (2 * m - h2 / 2) * 2;
  while (a < 0 && h2 < h1 + a + b) --a;
  s.startHeight = i16(h1);
  s.launchHeight = i16(h1);
  s.arcA = i16(a);
  s.arcB = i16(b);
}

// Scatter of a block troop's shots in cells: a draw of 0..s, less s / 2.
struct Scatter {
  int s = 0, h = 0;
  int draw() const { return roll() % (s + 1) - h; }
};

Scatter scatter_for(const ShotPlan& p) {
  const Troop& t = *troops[p.troop];
  Scatter sc;
  if (t.moveFlags != 0 && t.rangedKind != 5) {
    sc.s = shot_scatter(p.troop, p.distance);
    sc.h = sc.s / 2;
    // A scatter of 0 or 1 halves to nothing. With s set to 1 the draw is 0 or 1 cell, never
    // negative, while s 5 and h 2 give -2..3.
    if (sc.h == 0) sc.s = 1;
  }
  return sc;
}

int arc_divisor(int kind) {
  switch (kind) {
    case 3: return 50;
    case 9: return 100;
    case 12: return 6;
    default: return 3;
  }
}

void launch_bolt(const ShotPlan& p) {
  EffectSlot& s = effectSlots[p.slot];
  s.x = i16(p.x);
  s.y = i16(p.y - 60);
  // A bolt has no line: distX and distY carry the end point itself, and length carries the struck
  // figure, or -1 (65535 cut to 16 bits) for a shot at a cell.
  s.length = i16(p.target < 0 ? 65535 : p.struck);
  s.distX = i16(p.tx);
  s.distY = i16(p.ty - 60);
  s.owner = i16(p.troop);
  set_effect_slot_kind(p.slot, kEffectBolt);
}

void launch_missile(const ShotPlan& p, int kind) {
  EffectSlot& s = effectSlots[p.slot];
  const int length = set_line(s, p.troop, p.x, p.y, p.tx, p.ty) + 21;
  s.length = i16(length);
  set_arc(s, p.h1, p.h2, length, arc_divisor(kind));
  const int angle = angle_between(p.x, p.y, p.tx, p.ty);
  s.direction = i16(angle);
  const bool burning = (kind == 1 || kind == 2) && (troops[p.troop]->missileFlags & 1);
  s.picture = burning ? angle + kBurningPictureBase : angle * 6 + 26;
  int effect = kEffectMissile;
  if (burning) effect = kEffectBurningMissile;
  if (kind == 9) effect = kEffectMissileLight;
  if (kind == 12 || kind == 171) effect = kEffectDart;
  set_effect_slot_kind(p.slot, effect);
}

// A shot of kind 8 along a scattered, slightly arced line from (x, y) to (tx, ty).
void fill_shot(int slot, const ShotPlan& p, int x, int y, int tx, int ty, int divisor, int effect) {
  EffectSlot& s = effectSlots[slot];
  int length = set_line(s, p.troop, x, y, tx, ty);
  // A line of 115 keeps its length and one of 116 drops to 16. The arc is computed from the
  // shortened value, the error term from the full line.
  if (length > kLongLine) length -= 100;
  s.length = i16(length);
  set_arc(s, p.h1, p.h2, length, divisor);
  s.direction = i16(direction_from_vector(x, y, tx, ty));
  s.picture = kPlainPicture;
  set_effect_slot_kind(slot, effect);
}

bool launch_volley(const ShotPlan& p) {
  const Troop& t = *troops[p.troop];
  const Figure* first = figures[t.figureList[0]];
  const HexStep side = hexPixelSteps[(first->facing + 2) % 6];
  const Scatter sc = scatter_for(p);
  // Start and target get the same sideways offset, so the six lines run parallel until scatter
  // moves the targets. With side.dx 42 the offsets are -84, -56, -28, 0, 28 and 56.
  for (int j = 0; j < 6; ++j) {
    const int x = p.x - 2 * side.dx + 2 * side.dx * j / 3;
    const int y = p.y - 2 * side.dy + 2 * side.dy * j / 3;
    const int tx = p.tx - 2 * side.dx + 2 * side.dx * j / 3 + sc.draw() * kCellPixelWidth;
    const int ty = p.ty - 2 * side.dy + 2 * side.dy * j / 3 + sc.draw() * kRowPixelHeight;
    const int slot = claim_effect_slot(0);
    if (slot >= 0) fill_shot(slot, p, x, y, tx, ty, 100, kEffectShot);
    // The test comes after the launch, so a misfire stops only the shots still to come; those
    // already started keep their slots.
    if (misfire_test(p.troop, 5)) return false;
  }
  return true;
}

bool launch_burst(const ShotPlan& p) {
  if (misfire_test(p.troop, 5)) return false;
  int bx = p.x + 5;
  int by = p.y - 42;
  for (int j = 0; j < kHexDirections; ++j) {
    const int x = bx + hexPixelSteps[j].dx;
    const int y = by + hexPixelSteps[j].dy;
    const int slot = claim_effect_slot(0);
    if (slot >= 0) {
      EffectSlot& s = effectSlots[slot];
      // Each start lies one step in direction j from the previous one. bx and by still hold that
      // previous start here, so the line from x and y is seven steps long, not eight.
      set_line(s, p.troop, x, y, bx + 8 * hexPixelSteps[j].dx, by + 8 * hexPixelSteps[j].dy);
      s.direction = i16(direction_from_vector(x, y, bx + 8 * hexPixelSteps[j].dx, by + 8 * hexPixelSteps[j].dy));
      s.picture = kPlainPicture;
      set_effect_slot_kind(slot, kEffectFragment);
    }
    bx = x;
    by = y;
  }
  return true;
}

bool launch_heavy_ball(const ShotPlan& p) {
  if (misfire_test(p.troop, 7)) return false;
  EffectSlot& s = effectSlots[p.slot];
  const int length = set_line(s, p.troop, p.x, p.y, p.tx, p.ty);  // at least 21: never 0
  // For this kind the direction field carries the shooting figure's index.
  s.direction = i16(p.figure);
  s.picture = kHeavyBallPicture;
  const int m = (p.h1 + p.h2) / 2 + length / 8;
  int a = (p.h2 - 2 * m) * 20000 / (length * length);
  const int b = (2 * m - p.h2 / 2) * 2000 / length;
  while (a < 0 && p.h2 < p.h1 + (a * length + b * length) / length) --a;
  s.startHeight = i16(p.h1);
  s.arcA = i16(a);
  s.arcB = i16(b);
  set_effect_slot_kind(p.slot, kEffectHeavyBall);
  return true;
}

// Five rays of 1..5 cells fanning out from two cells ahead of the first figure.
void launch_flame(const ShotPlan& p) {
  const Troop& t = *troops[p.troop];
  const Figure& first = *figures[t.figureList[0]];
  const int dir = first.facing % 6;
  auto step = [](int& col, int& row, int d) {
    const HexStep& s = hexNeighbours[row & 1][d];
    col += s.dx;
    row += s.dy;
  };
  int col = figures[p.figure]->col;
  int row = figures[p.figure]->row;
  step(col, row, dir);
  step(col, row, (dir + 1) % 6);
  for (int j = 0; j < kFlameCells; ++j) {
    int c = col;
    int r = row;
    // Ray j starts j cells further ahead and then runs j + 1 cells in direction dir + 2, which
    // makes 1 + 2 + 3 + 4 + 5 = 15 cells in all.
    for (int k = 0; k < j; ++k) step(c, r, dir);
    for (int k = 0; k <= j; ++k) {
      if (k > 0) step(c, r, (dir + 2) % 6);
      if (!map_cell_at(c, r)) continue;
      make_burn_mark(p.troop, c, r, -1 - j, 2, 0);
      hit_cell_figures(p.troop, 8, c, r, roll() % 39 + 7);
      damage_cell_objects(p.troop, r * mapWidth + c, roll() % 24 + 7);
    }
  }
}

// From a wall: a hit on the first neighbour cell with a figure in its first slot.
void launch_wall_hit(const ShotPlan& p) {
  const Troop& t = *troops[p.troop];
  const Figure& first = *figures[t.figureList[0]];
  const MapCell* here = map_cell_at(first.col, first.row);
  if (!here || here->terrain != kWallTerrain) return;
  for (int d = 0; d < 6; ++d) {
    const int col = first.col + hexNeighbours[first.row & 1][d].dx;
    const int row = first.row + hexNeighbours[first.row & 1][d].dy;
    const MapCell* m = map_cell_at(col, row);
    // Neighbours are tried in direction order 0..5 and the first occupied one takes the hit,
    // whatever side its figure is on.
    if (!m || m->figureSlots[0] == 0) continue;
    troopsHooks.createHitEffect(p.troop, col, row, roll() % 6 + 3);
    return;
  }
}

void launch_scattered(const ShotPlan& p, int kind) {
  const Scatter sc = scatter_for(p);
  const int tx = p.tx + sc.draw() * kCellPixelWidth;
  const int ty = p.ty + sc.draw() * kRowPixelHeight;
  fill_shot(p.slot, p, p.x, p.y, tx, ty, kind == 27 ? 100 : 3, kEffectShot);
}

}  // namespace

bool launch_shot(const ShotPlan& p, int kind) {
  switch (kind) {
    case 0: launch_bolt(p); return true;
    case 1:
    case 2:
    case 3:
    case 9:
    case 12:
    case 171: launch_missile(p, kind); return true;
    case 5:
    case 177:
    case 180: launch_flame(p); return true;
    case 7: return launch_volley(p);
    case 8: return launch_burst(p);
    case 10: return launch_heavy_ball(p);
    case 172:
    case 175: launch_wall_hit(p); return true;
    case 27:
    case 28:
      // Tested before anything is written, so a misfire starts no effect. Past the test, 28 flies
      // like the default kinds and 27 on a flatter arc.
      if (misfire_test(p.troop, 5)) return false;
      launch_scattered(p, kind);
      return true;
    default: launch_scattered(p, kind); return true;
  }
}
