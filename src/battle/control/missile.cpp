/*
 * Carries missiles and shrapnel over the map, one effect slot each. `launch_missile` turns two
 * points into a line walk and a height arc stored in the slot, and the tick functions advance that
 * state until the slot is freed. For missiles, ground is tested before figures, so one that comes
 * down goes to `land` and does not reach `hit` in that tick. The sub-step count serves both as the
 * position on the arc and as the distance flown for damage.
 */
#include "battle/control/missile.h"

#include <algorithm>
#include <cstdlib>

#include "battle/control/effect_types.h"
#include "battle/control/explosion.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/world_clock.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/ranged_damage.h"
#include "battle/troops/structure_damage.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_tables.h"

namespace {

// One level of ground elevation and one unit of figure height are both worth 34 units of missile
// height.
constexpr int kHeightUnit = 34;
constexpr int kShotSoundKind = 7;
constexpr int kArrowObject = 20;
constexpr int kBoltObject = 22;
constexpr int kSpearObject = 23;
// Burn marks are made here only while precipitation is below this value.
constexpr int kDryWeather = 250;
constexpr int kDistanceUnit = 40;

int roll(int n) { return troopsHooks.random() % n; }

bool fire_ammunition(int troop) {
  const Troop* t = troop_at(troop);
  return t && (t->missileFlags & 1);
}
bool dry() { return worldClock.GetPrecipitation() < kDryWeather; }

// `hp` is what `damage_figure` returned, so damage and death are two calls and this one must
// follow the other.
void kill_if_down(int actor, int figure, int hp) {
  if (hp <= 0) kill_figure(actor, figure, -1);
}

// One sub-step of the line walk.
void walk(EffectSlot& s) {
  // An integer line walk in which x and y may both move in one sub-step. With `distX` 40, `distY`
  // 10 and the accumulator at 30, the first sub-step moves x, brings the accumulator to 40, so y
  // moves too and it drops to 0; after that y moves on every fourth sub-step. With `distX` 0 only
  // y moves.
  s.step = i16(s.step + 1);
  if (s.accumulator < s.distX) {
    s.accumulator = i16(s.accumulator + s.distY);
    s.x = i16(s.x + s.signX);
  }
  if (s.accumulator >= s.distX) {
    s.accumulator = i16(s.accumulator - s.distX);
    s.y = i16(s.y + s.signY);
  }
}

void update_height(EffectSlot& s) {
  const int step = s.step;
  const int length = s.length;
  // Past the planned length the arc no longer applies and the missile sinks 2 units per call until
  // it meets the ground or leaves the map. This also keeps a length of 0 out of the divisions
  // below.
  if (step > length || length <= 0) {
    s.startHeight = i16(s.startHeight - 2);
    return;
  }
  const int u = step * step / length;
  // While step * step is below the length, `u` is cut to 0 and the curve would lose its first
  // term, so the factor is multiplied in before dividing.
  const int v = u > 0 ? s.arcA * u : s.arcA * step * step / length;
  s.startHeight = i16(s.launchHeight + (v + s.arcB * step) / length);
}

// The first figure of another troop on the cell whose height the missile is at or below.
int struck_figure(const EffectSlot& s, const MapCell& cell) {
  for (int slotFigure : cell.figureSlots) {
    const Figure* f = figure_at(slotFigure);
    // Only the shooter's own troop is passed over; other troops of the same controller can be
    // struck.
    if (!f || f->troop == s.owner) continue;
    // On elevation 2, a figure of height 2 and altitude 0 reaches 68 + 68 = 136: a missile at 136
    // strikes it, one at 137 flies over.
    if (kHeightUnit * cell.elevation + kHeightUnit * f->height + f->altitude >= s.startHeight) return slotFigure;
  }
  return 0;
}

bool below_ground(const EffectSlot& s, const MapCell& cell, int index) {
  int cover = cell_cover(index);
  // Cover values above 5 count as 5 less. On elevation 3 with cover 8 the ground stands at 102 + 3
  // = 105, so a missile at 104 is down and one at 105 still flies.
  if (cover > 5) cover -= 5;
  return kHeightUnit * cell.elevation + cover > s.startHeight;
}

// Low over rough ground (terrain 6 and 7) a missile comes down two times in 101.
bool caught_low(const EffectSlot& s, const MapCell& cell, int index) {
  int cover = cell_cover(index);
  if (cover > 5) cover -= 5;
  const int ground = kHeightUnit * cell.elevation + cover;
  // The roll stands last, so a random number is drawn only for a missile less than 100 above rough
  // ground.
  return s.startHeight - ground < 100 && (cell.terrain == 6 || cell.terrain == 7) && roll(101) > 98;
}

void hit(int kind, const EffectSlot& s, int figure) {
  const int actor = s.owner;
  if (kind == kEffectHeavyBall) {
    // A heavy ball does no figure damage here; it shows an impact two times in three.
    if (roll(3) != 0) spawn_animation_effect(actor, s.x, s.y, -1, 8, 256, 0);
    return;
  }
  const Figure* f = figure_at(figure);
  if (kind == kEffectBurningMissile) {
    // One time in three a powder sack carried by the struck troop blows up, and this replaces the
    // ordinary damage.
    const int sack = carried_powder_sack(f->troop);
    if (sack >= 0 && roll(3) == 1) {
      explode_carried_sack(actor, f->troop, sack, figure);
      return;
    }
  }
  kill_if_down(actor, figure, damage_figure(actor, figure, ranged_damage(s.step, actor, figure)));
}

void leave_lying(int type, int col, int row, int picture) {
  // Scatters the object up to 21 sideways and 17 up or down from the cell's reference point.
  create_map_object(type, 0, roll(43) - 21, roll(35) - 17, picture, kCreateAlways, col, row, 0);
}

void cannon_ball_lands(const EffectSlot& s, int col, int row) {
  const int actor = s.owner;
  make_crater(actor, col, row);
  const int d = cannon_ball_damage(actor, s.step);
  const int index = row * mapWidth + col;
  damage_complex(actor, d, col, row, index);
  damage_cell_objects(actor, index, d);
  // The neighbours take two thirds, rounded down: 10 at the centre gives 6 around it.
  const int d2 = 2 * d / 3;
  const Troop* t = troop_at(actor);
  const Figure* first = t ? figure_at(t->figureList[0]) : nullptr;
  // Neighbouring figures are hurt only if their high airborne flag equals that of the shooter's
  // first figure; without such a figure, only those not flagged are hurt.
  const int airborne = first ? first->figureFlags & kFlagAirborneHigh : 0;
  const bool burning = fire_ammunition(actor);
  for (int dir = 0; dir < 6; ++dir) {
    const HexStep& step = hexNeighbours[row & 1][dir];
    const int c = col + step.dx, r = row + step.dy;
    const MapCell* cell = map_cell_at(c, r);
    if (!cell) continue;
    int standing[kCellFigureSlots];
    // The slots are copied first because killing a figure may change the cell's list during the
    // loop.
    for (int i = 0; i < kCellFigureSlots; ++i) standing[i] = cell->figureSlots[i];
    for (int figure : standing) {
      const Figure* f = figure_at(figure);
      if (!f || (f->figureFlags & kFlagAirborneHigh) != airborne) continue;
      kill_if_down(actor, figure, damage_figure(actor, figure, ranged_damage(s.step, actor, figure)));
    }
    // Two rolls in five (3 and 4) set a neighbour alight, given fire ammunition and dry weather.
    if (burning && roll(5) >= 3 && dry()) make_burn_mark(actor, c, r, 2, 1, 0);
    damage_complex(actor, d2, c, r, r * mapWidth + c);
    damage_cell_objects(actor, r * mapWidth + c, d2);
  }
  // Half the time picture 5, otherwise 7, 8 or 9 with equal chance.
  const int variant = roll(2) ? 5 : 7 + roll(3);
  spawn_animation_effect(actor, s.x, s.y, variant, 8, 256, 0);
}

void land(int kind, const EffectSlot& s, int col, int row) {
  // The owner may be -1 for no troop, so the range is checked before the lookup; such a missile
  // lands without this sound.
  const Troop* t = s.owner >= 0 && s.owner < kRegimentSlots ? troop_at(s.owner) : nullptr;
  if (t && t->rangedKind != 0)
    troopsHooks.playEventSound(col, row, row * mapWidth + col, kShotSoundKind, s.owner, t->shotSound,
                               t->soundVariants[1]);
  switch (kind) {
    case kEffectMissile:
      if (roll(3) != 0) leave_lying(kArrowObject, col, row, 104 + roll(12));
      break;
    case kEffectCrossbowBolt:
      if (roll(3) != 0) leave_lying(kBoltObject, col, row, 104 + roll(12));
      break;
    case kEffectDart: leave_lying(kSpearObject, col, row, 20 + roll(6)); break;
    case kEffectBurningMissile:
      // Powder on the cell is set off in any weather; only the burn mark, one time in 11, needs
      // dry ground.
      detonate_powder_sacks(col, row, 2);
      if (roll(11) == 10 && dry()) make_burn_mark(s.owner, col, row, 2, 1, 0);
      break;
    case kEffectHeavyBall:
      if (roll(3) != 0) spawn_animation_effect(s.owner, s.x, s.y, -1, 8, 256, 0);
      break;
    case kEffectShot: cannon_ball_lands(s, col, row); break;
    default: break;
  }
}

// `kEffectFree` marks a type that launches nothing. Fire ammunition changes types 1 and 2 only;
// type 3 stays a plain missile.
int missile_kind(int troop, int type) {
  switch (type) {
    case 1:
    case 2: return fire_ammunition(troop) ? kEffectBurningMissile : kEffectMissile;
    case 3: return kEffectMissile;
    case 9: return kEffectMissileLight;
    case 12:
    case 171: return kEffectDart;
    default: return kEffectFree;
  }
}

// The arc is raised by length / divisor, so a smaller divisor throws higher: at length 300, type 9
// gets 3, type 3 gets 6, type 12 gets 50 and the rest 100.
int arc_divisor(int type) {
  switch (type) {
    case 9: return 100;
    case 3: return 50;
    case 12: return 6;
    default: return 3;
  }
}

}  // namespace

// `col` and `row` are written even when the result is false, so callers must check it before using
// them as an index.
bool cell_under_point(int x, int y, int* col, int* row) {
  const int band = y / kRowPixelHeight;
  const int shift = band & 1 ? 10 : -21;
  *col = (x - shift) / kCellPixelWidth - 7;
  *row = band - 7;
  return map_cell_at(*col, *row) != nullptr;
}

int cannon_ball_damage(int troop, int distance) {
  const Troop* t = troop_at(troop);
  int d = 0;
  if (t) {
    const int rs = t->shortRange, rl = t->longRange;
    const int vs = t->shortRangedValue, vl = t->longRangedValue;
    if (rl != rs)
      d = vl + (vs - vl * (distance / kDistanceUnit)) / (rl - rs);
    else
      d = distance / kDistanceUnit <= rs ? vs : vl;
  }
  // Rounding down can bring 1 to 0, which the last line lifts back to 1; a missing troop also ends
  // at 1.
  if (fire_ammunition(troop)) d = 2 * d / 3;
  return d == 0 ? 1 : d;
}

void launch_missile(int troop, int x0, int y0, int h0, int x1, int y1, int h1, int type) {
  const int kind = missile_kind(troop, type);
  // Checked before a slot is claimed, so a type without a missile takes none.
  if (kind == kEffectFree) return;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return;
  EffectSlot& s = effectSlots[slot];
  s.x = i16(x0);
  s.y = i16(y0);
  s.startHeight = i16(h0);
  s.launchHeight = i16(h0);
  s.distX = i16(std::abs(x0 - x1));
  s.distY = i16(std::abs(y0 - y1));
  s.signY = i16(y0 > y1 ? -1 : 1);
  s.signX = i16(x0 > x1 ? -1 : 1);
  // The longer axis plus 21, so the arc ends a little beyond the target.
  const int length = std::max(std::abs(x0 - x1), std::abs(y0 - y1)) + 21;
  s.length = i16(length);
  s.accumulator = i16(length / 2);
  s.step = 1;
  const int middle = (h0 + h1) / 2 + length / arc_divisor(type);
  // The arc ends at h0 + a + b, and the loop lowers `a` until that is no higher than h1. With both
  // heights 100, length 300 and type 3, `middle` is 106, `a` starts at -224 and `b` is 324; the
  // loop stops at -324, so the missile peaks at 181 halfway and ends at 100.
  int a = 2 * (h1 - 2 * middle);
  const int b = 2 * (2 * middle - h1 / 2);
  while (a < 0 && h1 < h0 + a + b) --a;
  s.arcA = i16(a);
  s.arcB = i16(b);
  const int angle = angle_between(x0, y0, x1, y1);
  s.direction = i16(angle);
  s.picture = 6 * angle + 26;
  s.owner = i16(troop);
  // The kind is set last, once the fields the tick reads are filled in.
  set_effect_slot_kind(slot, kind);
}

void launch_missile_between_cells(int troop, int col0, int row0, int h0, int col1, int row1, int h1, int type) {
  const auto x = [](int col, int row) { return kCellPixelWidth * (col + 7) + 21 - ((row + 7) & 1 ? 21 : 0); };
  const auto y = [](int row) { return kRowPixelHeight * (row + 7) + 21; };
  launch_missile(troop, x(col0, row0), y(row0), h0, x(col1, row1), y(row1), h1, type);
}

void tick_missile(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  const int kind = effect_slot_kind(slot);
  const int subSteps = kind == kEffectShot || kind == kEffectCrossbowBolt ? 4 : 2;
  for (int unit = 0; unit < ticks; ++unit) {
    int col = 0, row = 0;
    // -1 matches no cell, so a missile coming from off the map counts as entering its first cell.
    const int before = cell_under_point(s.x, s.y, &col, &row) ? row * mapWidth + col : -1;
    for (int i = 0; i < subSteps; ++i) walk(s);
    update_height(s);
    if (!cell_under_point(s.x, s.y, &col, &row)) {
      free_effect_slot(slot);
      return;
    }
    const int index = row * mapWidth + col;
    const MapCell& cell = mapCells[index];
    const bool entered = index != before;
    // The ground is tested in every unit, not just on entry, because the missile may sink within a
    // cell.
    if (below_ground(s, cell, index) || (entered && caught_low(s, cell, index))) {
      land(kind, s, col, row);
      free_effect_slot(slot);
      return;
    }
    if (!entered) continue;
    if (const int figure = struck_figure(s, cell)) {
      hit(kind, s, figure);
      // Every other kind must leave at once here, as its slot is free and must not be walked
      // further.
      if (kind != kEffectShot) {
        free_effect_slot(slot);
        return;
      }
    }
  }
}

void tick_shrapnel(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  const Troop* owner = troop_at(s.owner);
  for (int unit = 0; unit < ticks; ++unit) {
    if (s.step >= s.length) {
      free_effect_slot(slot);
      return;
    }
    walk(s);
    int col = 0, row = 0;
    // Off the map shrapnel flies on and may come back; only its length or a hit ends it.
    if (!cell_under_point(s.x, s.y, &col, &row)) continue;
    for (int figure : mapCells[row * mapWidth + col].figureSlots) {
      const Figure* f = figure_at(figure);
      const Troop* t = f ? troop_at(f->troop) : nullptr;
      // Spares figures of height 1 or less, the owner's troop and troops under the same
      // controller. No missile height is compared, unlike in `struck_figure`.
      if (!t || f->height <= 1 || f->troop == s.owner || (owner && t->controller == owner->controller)) continue;
      const int shortValue = owner ? owner->shortRangedValue : 0;
      // With a short value of 5, rolls 0 to 13 give damage 3 and 14 to 19 give 6; from 19 upward
      // it comes out as 6 on every roll.
      const int damage = 1 + roll(20) + shortValue < 20 ? 3 : 6;
      kill_if_down(s.owner, figure, damage_figure(s.owner, figure, damage));
      free_effect_slot(slot);
      return;
    }
  }
}
