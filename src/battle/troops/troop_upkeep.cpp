/*
 * Does the regular housekeeping of one troop in one of two ways, chosen by the accumulated ticks.
 * Below a full step it only paints the figures, refreshes sight and perhaps heals; from a full
 * step on it lowers item cooldowns, then paints, refreshes sight and applies fire in one walk,
 * then runs the figure timers. The fire walk comes before the timers and can kill the last figure,
 * which ends the upkeep there. The caller must take the used steps off its counter afterwards, or
 * they would be applied again.
 */
#include "battle/troops/troop_upkeep.h"

#include "base/world_lock.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kSightFaded = 2;  // a leader's cell seen less than this is marked again
constexpr int kFireGrace = 2;   // seconds a figure burns before full fire damage
constexpr int kFireAnimKind = 5;
constexpr int kFireAnimFrames = 20;
constexpr int kFireAnimAlpha = 128;
constexpr int kViewOffsetX = 336;
constexpr int kViewOffsetY = 238;

FigureMotion* motion_at(int f) { return f > 0 && f < kFigureSlots ? figureMotions[f] : nullptr; }

// cell_of does no checking, so a figure must pass this test before its cell is used as an index.
bool on_map(const Figure& f) { return mapCells && f.col >= 0 && f.row >= 0 && f.col < mapWidth && f.row < mapHeight; }
int cell_of(const Figure& f) { return f.row * mapWidth + f.col; }

// Stops at zero instead of wrapping the unsigned byte: 3 lowered by 5 gives 0, not 254.
uint8_t lowered(uint8_t v, int d) { return static_cast<uint8_t>(v > d ? v - d : 0); }

// The leader's cell has faded from its player's view map: mark what the troop sees now.
void refresh_sight(int troop, Troop& t, const Figure& leader) {
  // There are two view maps: owner 0 uses the first, every other owner the second.
  const uint8_t* view = visibilityMaps[t.owner != 0 ? 1 : 0];
  if (!view || view[cell_of(leader)] >= kSightFaded) return;
  mark_troop_sight(troop);
  t.sightCountdown = kSightCountdownBase + troopsHooks.random() % kSightCountdownSpread;
}

// Every tick for every troop: the map's size is read once, not again after each painting call (which
// leaves the map alone).
void paint_figures(int troop, Troop& t, uint16_t colour) {
  if (!mapCells) return;
  const int width = mapWidth, height = mapHeight;
  for (int i = 0; i < troop_figure_count(t); ++i) {
    const Figure* f = figure_at(troop_member(t, i));
    if (!f) continue;
    const int col = f->col, row = f->row;
    if (col < 0 || row < 0 || col >= width || row >= height) continue;
    troopsHooks.paintTroopMinimap(col, row, colour);
    if (i == 0) refresh_sight(troop, t, *f);
  }
}

bool fire_protected(int troop) {
  return find_troop_effect(troop, kEffectFireProtection) >= 0 || find_item_slot(troop, kFireProtectionItem) >= 0;
}

enum class Burn { kNone, kSurvived, kDied };

// Fire on one burning figure; kDied when it was killed.
Burn burn_figure(int troop, Troop& t, int figure, Figure& f, FigureMotion& m, int now) {
  // A zero fireTime means the figure was not burning; the first step in the fire only starts the
  // clock and does no damage.
  if (m.fireTime == 0) {
    m.fireTime = static_cast<uint16_t>(now);
    return Burn::kNone;
  }
  // The difference is cut to 16 bits like the stored time, so it survives a wrap: a start at 65530
  // and a now of 65540 give 10.
  const int burning = static_cast<uint16_t>(now - m.fireTime.get());
  int damage;
  // With a fireDamage of 10 a weather-sensitive troop's figure loses 5 after 1 or 2 seconds, while
  // any other loses nothing until the third second and then 10. The early return leaves the clock
  // running.
  if (burning > kFireGrace)
    damage = t.fireDamage;
  else if (burning >= 1 && t.weatherSensitive)
    damage = t.fireDamage / 2;
  else
    return Burn::kNone;
  troopsHooks.damageFigure(-1, figure, damage);
  // Weather-sensitive figures die once they are down to four fifths of full hit points: with 50
  // hit points 40 kills and 41 does not.
  if (f.hp <= 0 || (t.weatherSensitive && f.hp * 5 <= t.hitPoints * 4)) {
    if (t.weatherSensitive)
      troopsHooks.spawnAnimationEffect(-1, f.col * kCellPixelWidth + kViewOffsetX,
                                       f.row * kRowPixelHeight + kViewOffsetY, kFireAnimKind, kFireAnimFrames,
                                       kFireAnimAlpha, 0);
    troopsHooks.killFigure(-1, figure, -1);
    return Burn::kDied;
  }
  // The clock restarts at each hit, so the grace time runs again before the next one.
  m.fireTime = static_cast<uint16_t>(now);
  // Troops in melee, running or already fleeing are not told to flee again.
  if (t.state != B_KAMPF && t.state != B_LAUFEN && t.state != B_FLUCHT) troopsHooks.fleeFromFire(troop);
  return Burn::kSurvived;
}

// Minimap, sight and fire over the figures on the map. A kill takes the figure out of the list, so
// the walk starts again; false when the troop has no figures left.
bool step_map_work(int troop, Troop& t, uint16_t colour) {
  const bool decides = !troopsHooks.multiplayerOn() || troopsHooks.isHost();
  const int now = troopsHooks.gameSeconds();
  // The count of restarts is bounded, so the loop ends even if a kill should leave the list as it
  // was. Figures met again after a restart are not hurt twice: their fireTime equals the now read
  // above, so they have burned for 0 seconds.
  for (int restarts = 0; restarts <= kMaxTroopFigures; ++restarts) {
    bool killed = false;
    for (int i = 0; i < troop_figure_count(t) && !killed; ++i) {
      const int figure = troop_member(t, i);
      Figure* f = figure_at(figure);
      FigureMotion* m = motion_at(figure);
      if (!f || !on_map(*f)) continue;
      troopsHooks.paintTroopMinimap(f->col, f->row, colour);
      if (i == 0) refresh_sight(troop, t, *f);
      if (!decides || !m) continue;
      // Leaving the fire or gaining protection zeroes the clock, so a later fire starts with the
      // full grace time.
      if ((cellAreas[cell_of(*f)].areaBits & kFireBits) && !fire_protected(troop))
        killed = burn_figure(troop, t, figure, *f, *m, now) == Burn::kDied;
      else
        m->fireTime = uint16_t{0};
    }
    if (!killed) return true;
    if (t.figureCount == 0) return false;
  }
  return true;
}

void step_timers(Troop& t, int d) {
  // The members are copied first because killFigure below can take a figure out of the list, and a
  // walk over the live list would then skip the one that moves up.
  int members[kMaxTroopFigures];
  const int count = troop_figure_count(t);
  for (int i = 0; i < count; ++i) members[i] = troop_member(t, i);
  for (int i = 0; i < count; ++i) {
    Figure* f = figure_at(members[i]);
    if (!f) continue;
    f->reload = lowered(f->reload, d);
    f->meleeCooldown = lowered(f->meleeCooldown, d);
    // A timer equal to d also ends here: with d = 2, a timer of 2 becomes 0 and loses its mark,
    // while 3 becomes 1.
    if (f->actionTimer > d) {
      f->actionTimer = static_cast<uint8_t>(f->actionTimer - d);
    } else {
      f->actionTimer = 0;
      f->figureMarks = static_cast<uint8_t>(f->figureMarks & ~kFigureMarkAction);
    }
    if (f->hp <= 0) troopsHooks.killFigure(f->troop, members[i], -1);
  }
}

// Only the owner's copy heals; in a network game each gain travels as a negative loss.
void regenerate(int troop, Troop& t) {
  if (!actor_applies_here(troop)) return;
  for (int i = 0; i < troop_figure_count(t); ++i) {
    const int figure = troop_member(t, i);
    Figure* f = figure_at(figure);
    // The action timer doubles as the pause between two gains, so a figure busy with another
    // action does not heal either.
    if (!f || f->actionTimer != 0 || f->hp >= t.hitPoints) continue;
    const int hp = f->hp + 1 + troopsHooks.random() % 3;
    // The gain is 1 to 3 points, capped at full hit points: 48 of 50 with a roll of 2 would be 51,
    // becomes 50 and travels as a loss of -2.
    const int healed = hp < t.hitPoints ? hp : t.hitPoints;
    if (troopsHooks.multiplayerOn())
      troopsHooks.damageFigure(troop, figure, f->hp - healed);
    else
      f->hp = static_cast<int16_t>(healed);
    // The pause is 20 to 40 timer units, and step_timers takes off one for each 20-tick step.
    f->actionTimer = static_cast<uint8_t>(kUpkeepStep + troopsHooks.random() % 21);
  }
}

}  // namespace

uint16_t troop_minimap_colour(int side) {
  // Red and green sit one bit lower in the 5-5-5 format than in 5-6-5, while blue is the same in
  // both. Side 3, red and green together, is 0xFFE0 in one and 0x7FE0 in the other.
  const bool rgb565 = troopsHooks.pixelFormat565() != 0;
  const uint16_t red = rgb565 ? 0xF800 : 0x7C00;
  const uint16_t green = rgb565 ? 0x07E0 : 0x03E0;
  const uint16_t blue = 0x001F;
  switch (side) {
    case 1: return red;
    case 3: return red | green;
    case 4: return green;
    case 2:
    case 8:
    case 9: return red | blue;
    case 0: return green | blue;
    default: return 0;
  }
}

void troop_upkeep(int troop, int upkeepTicks) {
  WorldLockGuard lock(worldLock);
  if (troop < 0 || troop >= kTroopSlots || !troops[troop]) return;
  Troop& t = *troops[troop];
  const uint16_t colour = troop_minimap_colour(t.side);
  if (upkeepTicks < kUpkeepStep) {
    paint_figures(troop, t, colour);
    if (t.unitKind == kRegeneratingKind) regenerate(troop, t);
    return;
  }
  // Several steps are made up at once: 45 ticks give d = 2, and the remainder stays in the
  // caller's counter.
  const int d = upkeepTicks / kUpkeepStep;
  for (uint8_t& cooldown : t.itemCooldown) cooldown = lowered(cooldown, d);
  if (!step_map_work(troop, t, colour)) return;
  step_timers(t, d);
}
