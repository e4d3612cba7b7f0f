/*
 * Replaces the troop hooks with fakes that write what they were asked to do into one shared
 * record, which tests then compare. Kills and damage also change the troop and figure records,
 * because the code under test reads those again afterwards. Frame count, clock steps and rain flow
 * the other way: a test sets them in the record and the hooks hand them out.
 */
#include "tick_fixture.h"

// The fakes are free functions without a fixture to write to, so they share this object.
TickFakes tick;

namespace {

// Closes the gap and keeps the order: taking 11 out of 10, 11, 12 leaves 10, 12, 0 and a count of
// 2. A figure that is not listed changes nothing.
void remove_from_list(Troop& t, int figure) {
  const int count = troop_figure_count(t);
  for (int i = 0; i < count; ++i) {
    if (t.figureList[i] != figure) continue;
    for (int j = i; j + 1 < count; ++j) t.figureList[j] = t.figureList[j + 1].get();
    t.figureList[count - 1] = uint16_t{0};
    --t.figureCount;
    return;
  }
}

// The kill is recorded before the checks, so a call with an unusable figure number still shows up
// in the list.
void fake_kill(int, int figure, int) {
  tick.killed.push_back(figure);
  if (figure > 0 && figure < kFigureSlots && figures[figure]) {
    const int troop = figures[figure]->troop;
    if (troop >= 0 && troop < kTroopSlots && troops[troop]) remove_from_list(*troops[troop], figure);
  }
}
// Only lowers the hit points, without a kill when they run out. The figure must exist.
void fake_damage(int, int figure, int damage) {
  tick.damaged.push_back({figure, damage});
  figures[figure]->hp = static_cast<int16_t>(figures[figure]->hp - damage);
}
void log_troop(const char* what, int troop) { tick.calls.push_back(std::string(what) + " " + std::to_string(troop)); }
void fake_circle(int troop) { log_troop("circle", troop); }
void fake_cast(int troop) { log_troop("cast", troop); }
void fake_flee(int troop) { log_troop("flee", troop); }
void fake_force(int troop) { log_troop("force", troop); }
// The leader becomes part of the label, so troop 3 with leader 5 reads "group 5 3".
void fake_group(int troop, int leader) { log_troop(("group " + std::to_string(leader)).c_str(), troop); }
void fake_slots(int ticks, int pass) {
  tick.calls.push_back("slots " + std::to_string(ticks) + " " + std::to_string(pass));
}
void fake_sound(int col, int row, int, int kind, int, int sound, int) {
  tick.calls.push_back("sound " + std::to_string(sound) + " kind " + std::to_string(kind) + " at " +
                       std::to_string(col) + "," + std::to_string(row));
}
void fake_animation(int, int x, int y, int kind, int, int, int) {
  tick.calls.push_back("fire animation " + std::to_string(kind) + " at " + std::to_string(x) + "," + std::to_string(y));
}
void fake_paint(int col, int row, uint16_t colour) { tick.minimap.push_back({col, row, colour}); }
void fake_copy() { ++tick.minimapCopies; }
// Read at call time, so a test can change the value between two calls.
int fake_frame() { return tick.frame; }
int fake_steps() { return tick.steps; }
int fake_rain() { return tick.precipitation; }

}  // namespace

void TickTest::SetUp() {
  MapTest::SetUp();
  // The record outlives each test, so it is replaced whole here.
  tick = TickFakes{};
  troopsHooks.killFigure = fake_kill;
  troopsHooks.damageFigure = fake_damage;
  troopsHooks.startCircleRun = fake_circle;
  troopsHooks.magicAttackStep = fake_cast;
  troopsHooks.fleeFromFire = fake_flee;
  troopsHooks.sendForceUnitTo = fake_force;
  troopsHooks.groupAttackLeaderTarget = fake_group;
  troopsHooks.tickEffectSlots = fake_slots;
  troopsHooks.playEventSound = fake_sound;
  troopsHooks.spawnAnimationEffect = fake_animation;
  troopsHooks.paintTroopMinimap = fake_paint;
  troopsHooks.copyTroopMinimap = fake_copy;
  troopsHooks.frameCount = fake_frame;
  troopsHooks.clockSteps = fake_steps;
  troopsHooks.precipitation = fake_rain;
}

// Needs a map wide enough for the row. A call with first 10, count 3 and cell (1, 1) puts figures
// 10, 11 and 12 on (1, 1), (2, 1) and (3, 1).
Troop* TickTest::troop_in_row(int slot, int first, int count, int col, int row, int hp) {
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < count; ++i) cells.push_back({col + i, row});
  Troop* t = make_troop(slot, cells, first);
  t->hitPoints = static_cast<uint16_t>(hp);
  for (int i = 0; i < count; ++i) {
    place(first + i, slot, col + i, row, 0);
    figures[first + i]->hp = static_cast<int16_t>(hp);
  }
  return t;
}
