/*
 * Turns a shot's distance, weapon and surroundings into numbers: reload time, misfire, scatter and
 * damage. ranged_damage chains the helpers in a fixed order (distance slope, flying shooter,
 * bonus, shield, armour, flying target, item factor) and works in eighths of a point until its
 * last line. The scatter keeps its weather term in two variables shared by all troops, so one
 * troop's shots also age the term for the others.
 */
#include "battle/troops/ranged_damage.h"

#include <algorithm>

#include "base/world_lock.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_tables.h"
#include "battle/troops/troop_values.h"

namespace {

constexpr int kAirborne = kFlagAirborneLow | kFlagAirborneHigh;
constexpr int kDeadReload = 60;
constexpr int kWeatherRefresh = 8;  // the weather term is looked up again after this many calls

int scatterWeather = 0;
int scatterCalls = kWeatherRefresh + 2;

Figure* first_figure(const Troop& t) { return t.figureCount ? figures[t.figureList[0]] : nullptr; }
bool airborne(const Figure* f) { return f && (f->figureFlags & kAirborne); }

int roll() { return troopsHooks.random(); }

// Damage in eighths from the distance: linear between the two ranges, never below the long value.
int distance_damage(int distance, int shooter) {
  int r1 = 0, v1 = 0, r2 = 0, v2 = 0;
  get_shot_ranges(shooter, &r1, &v1, &r2, &v2);
  // Distance comes in fortieths of a cell, so p counts eighths of a cell and compares directly
  // with 8 * r1 and 8 * r2.
  const int p = distance / 5;
  // With ranges 2 and 10, values 10 and 4 and a flight of 240 units, p is 48 and span 64, giving
  // 32 + 48 * 32 / 64 = 56 eighths, or 7 points.
  const int span = 8 * r2 - 8 * r1;
  int dmg;
  if (span == 0)
    dmg = p <= 8 * r1 ? 8 * v1 : 8 * v2;
  else
    dmg = 8 * v2 + (8 * v1 - 8 * v2) * (8 * r2 - 8 * r1 - (p - 8 * r1)) / span;
  return std::max(dmg, 8 * v2);
}

// The missile shield (effect 37) eats the damage while its value lasts.
int absorb(int troop, int dmg) {
  WorldLockGuard lock(worldLock);
  const int entry = find_troop_effect(troop, kEffectMissileShield);
  if (entry < 0) return dmg;
  // A shield value of 50 against 80 leaves -30: the effect is removed and 30 passes on. An exact
  // match also removes it and passes on 0.
  const int left = troopEffects[entry].effectValue - dmg;
  if (left > 0) {
    troopEffects[entry].effectValue = static_cast<int16_t>(left);
    return 0;
  }
  remove_troop_effect(troop, kEffectMissileShield);
  return -left;
}

}  // namespace

int reload_time(int troop, int) {
  const Troop* t = troop_at(troop);
  if (!t || t->figureCount == 0) return kDeadReload;
  switch (t->rangedKind) {
    case 0: return 60;
    case 1:
    case 2:
    case 3:
    case 9:
    case 12:
    case 171: return 75;
    case 5:
    case 177:
    case 180:
    case 27:
    case 28:
    case 29: return 110;
    case 7:
    case 8: return 150;
    case 10: return 80;
    default: return 60;
  }
}

int misfire_test(int troop, int a) {
  const int d = roll() % 100 + 1;
  if (d > 2 * a) return 0;
  if (d > a) return 1;
  const Troop* t = troop_at(troop);
  Figure* f = t ? first_figure(*t) : nullptr;
  if (!f) return 1;
  const int figure = t->figureList[0];
  troopsHooks.spawnAnimationEffect(-1, f->col * 42 + 336, f->row * 34 + 238, 5, 12, 180, kMisfireSound);
  if (damage_figure(-1, figure, roll() % 141 + 80) < 1) kill_figure(-1, figure, -1);
  return 1;
}

int shot_scatter(int troop, int distance) {
  const Troop* t = troop_at(troop);
  if (!t) return 0;
  // The test reads the counter before raising it: after a lookup nine calls see 0 to 8, and the
  // tenth looks up again.
  if (scatterCalls++ > kWeatherRefresh) {
    scatterWeather = troopsHooks.precipitation() / 16 + troopsHooks.windStrength() + troopsHooks.shade();
    scatterCalls = 0;
  }
  const int share = t->longRange != 0 ? distance * 100 / t->longRange : 100;
  // Half the long range with a weather term of 30 gives w = 80 / 25 = 3, hence a scatter of 0 to
  // 3.
  const int w = (share + scatterWeather) / 25;
  int scatter = w != 0 ? roll() % (w + 1) : 0;
  if (scatter > 2 && t->side == kSideSteadied && count_class_figures_near(troop, 8) != 0) scatter = 2;
  return scatter;
}

int count_class_figures_near(int troop, int radius) {
  const Troop* t = troop_at(troop);
  const Figure* f = t ? first_figure(*t) : nullptr;
  if (!f || !mapCells) return 0;
  int count = 0;
  const int colEnd = std::min(mapWidth - 1, f->col + radius);
  const int rowEnd = std::min(mapHeight - 1, f->row + radius);
  for (int row = std::max(0, f->row - radius); row < rowEnd; ++row)
    for (int col = std::max(0, f->col - radius); col < colEnd; ++col) {
      const Figure* c = figure_at(mapCells[row * mapWidth + col].figureSlots[0]);
      const Troop* owner = c ? troop_at(c->troop) : nullptr;
      // Sides are not compared, so the troop's own figures count too if it is of this class.
      if (owner && owner->troopClass == kClassShieldWall) ++count;
    }
  return count;
}

int ranged_bonus(int troop) {
  const Troop* t = troop_at(troop);
  return t ? t->rangedBonus : 0;
}

int missile_armour(int troop) {
  const Troop* t = troop_at(troop);
  return t ? t->missileArmour + item_armour_value(troop) : 0;
}

int ranged_damage(int distance, int shooter, int figure) {
  const Troop* s = troop_at(shooter);
  const Figure* g = figure >= 1 && figure <= 4010 ? figure_at(figure) : nullptr;
  if (!s || !g || !troop_at(g->troop)) return 0;
  const int struck = g->troop;
  int dmg = distance_damage(distance, shooter);
  if (airborne(first_figure(*s))) dmg = dmg * 11 / 10;
  dmg *= ranged_bonus(shooter);
  dmg = absorb(struck, dmg);
  const int ar = missile_armour(struck);
  // Armour 5 takes off 2 to 5 points, 16 to 40 eighths. The result may drop below zero, which the
  // floor of 1 further down catches.
  if (ar > 0) dmg -= 8 * (ar / 2 + roll() % (ar - ar / 2 + 1));
  if (airborne(g)) dmg = dmg * 9 / 10;
  // A hit the shield ate whole goes on as one eighth, which an item factor of 1 rounds to 0 and a
  // factor of 4 to 1 point.
  dmg = std::max(dmg, 1) * item_damage_factor(shooter);
  return (dmg + 4) >> 3;
}

void reset_shot_scatter() {
  scatterWeather = 0;
  scatterCalls = kWeatherRefresh + 2;
}
