/*
 * Changes the hit points and ammunition of figures and keeps the copies of a network game in step.
 * A local change passes the ownership test, is sent to the peers and is then applied; a peer's
 * change skips the first two steps. The cell functions run on top of this, damaging or killing
 * each figure that stood in the cell, and leave the death itself to kill_figure.
 */
#include "battle/troops/figure_damage.h"

#include <algorithm>
#include <cstdint>

#include "battle/troops/burn_marks.h"
#include "battle/troops/damage_messages.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kRemoteController = 4;
constexpr int kShieldIds[] = {19, 148, 84};
constexpr int kMinAmmo = 2;
constexpr int kShakeKind = 31;

Troop* troop_of(const Figure& f) { return f.troop >= 0 && f.troop < kTroopSlots ? troops[f.troop.get()] : nullptr; }

int16_t clamp_hp(int64_t hp) { return static_cast<int16_t>(std::clamp<int64_t>(hp, -32768, 32767)); }

// The shields of the troop take the blow on their values: true when one holds it. Otherwise each
// shield that was used up is removed and `amount` is what goes on to the figure.
bool shields_hold(int troop, int64_t& amount) {
  // With amount 10, a first shield of value 4 is removed and 6 goes on; a second of value 20 keeps
  // 14 and holds the blow. A shield that is used up exactly is removed as well and passes on 0.
  for (int id : kShieldIds) {
    const int entry = find_troop_effect(troop, id);
    if (entry < 0) continue;
    const int64_t left = troopEffects[entry].effectValue - amount;
    if (left > 0) {
      troopEffects[entry].effectValue = static_cast<int16_t>(std::min<int64_t>(left, 32767));
      return true;
    }
    remove_troop_effect(troop, id);
    amount = -left;
  }
  return false;
}

}  // namespace

// A peer's change, an empty troop slot and a troop with controller 4 or less all reach the final
// true.
bool actor_applies_here(int actor) {
  if (!troopsHooks.multiplayerOn()) return true;
  if (actor == kActorNone) return troopsHooks.isHost() != 0;
  if (actor >= 0 && actor < kTroopSlots && troops[actor] && troops[actor]->controller > kRemoteController) return false;
  return true;
}

int damage_figure(int actor, int figure, int amount) {
  Figure* f = figure_at(figure);
  Troop* t = f ? troop_of(*f) : nullptr;
  if (!t) return 0;
  // The full amount is sent, before shields, because the receiving copy runs it through its own
  // shields.
  if (actor != kActorRemote) {
    if (!actor_applies_here(actor)) return f->hp;
    if (troopsHooks.multiplayerOn()) send_sub_hp(actor, figure, amount);
  }
  const int troop = f->troop;
  int64_t rest = amount;
  if (rest >= 0 && shields_hold(troop, rest)) return f->hp;  // a gain (a negative loss) passes them
  f->hp = clamp_hp(f->hp - rest);

  // The return below reads hp again, so the caller sees what the item made of it and does not kill
  // a figure that was saved.
  if (t->fullStrength == 1 && f->hp <= 1) {
    const int slot = find_item_slot(troop, kItemHealing);
    if (slot >= 0) troopsHooks.useItem(troop, kItemHealing, slot);
  }
  // The members of a block share one hit point value, so the result is copied to all of them.
  if (t->moveFlags & 1) {
    for (int i = 0; i < troop_figure_count(*t); ++i)
      if (Figure* m = figure_at(troop_member(*t, i))) m->hp = f->hp;
  }
  return f->hp;
}

void heal_figure(int actor, int figure, int hp) {
  Figure* f = figure_at(figure);
  if (!f || hp == f->hp || !actor_applies_here(actor)) return;
  // Going from 20 to 35 hit points is a loss of -15, which damage_figure sends and subtracts.
  if (troopsHooks.multiplayerOn())
    damage_figure(actor, figure, f->hp - hp);
  else
    f->hp = clamp_hp(hp);
}

bool owner_may_heal(int figure) {
  const Figure* f = figure_at(figure);
  const Troop* t = f ? troop_of(*f) : nullptr;
  return t && troopsHooks.multiplayerOn() && t->controller > kRemoteController && t->fullStrength == 1 &&
         find_item_slot(f->troop, kItemHealing) >= 0;
}

void add_ammo(int figure, int delta) {
  const bool remote = figure < 0;
  if (remote) figure = ~figure;
  Figure* f = figure_at(figure);
  if (!f) return;
  if (!remote && troopsHooks.multiplayerOn()) {
    const Troop* t = troop_of(*f);
    if (t && t->controller > kRemoteController) return;
    send_add_muni(figure, delta);
  }
  // The sum is taken in 64 bits so that a peer's extreme delta cannot overflow. Ammo 3 with delta
  // -5 gives -2 and is stored as 2; the upper bound is what a byte holds.
  f->ammo = static_cast<uint8_t>(std::clamp<int64_t>(int64_t{f->ammo} + delta, kMinAmmo, 255));
}

void hit_cell_figures(int actor, int kind, int col, int row, int damage) {
  const MapCell* cell = map_cell_at(col, row);
  if (!cell) return;
  // Works on a copy, because a death clears slots of the cell while the loop runs.
  int standing[kCellFigureSlots];
  for (int s = 0; s < kCellFigureSlots; ++s) standing[s] = cell->figureSlots[s];
  for (int figure : standing) {
    if (!figure_at(figure)) continue;
    if (damage_figure(actor, figure, damage) < 1) {
      kill_figure(actor, figure, -1);
    } else if (kind == kShakeKind) {
      const bool strongMagic = actor >= 0 && actor < kTroopSlots && troops[actor] && troops[actor]->magic > 2;
      add_troop_effect(actor, figures[figure]->troop, 8, 2, 30, strongMagic ? 2 : 1);
    }
  }
}

void kill_cell_figures(int x, int y, int col, int row, int mode) {
  if (mode != kKillCellAtTarget && mode != kKillCellRandom) return;
  const MapCell* cell = map_cell_at(col, row);
  if (!cell) return;
  int standing[kCellFigureSlots];
  for (int s = 0; s < kCellFigureSlots; ++s) standing[s] = cell->figureSlots[s];
  // -2 lies outside 0..5, so kill_figure draws a random fall direction.
  const int direction = mode == kKillCellAtTarget ? hex_direction(col, row, x, y) : -2;
  for (int figure : standing)
    if (figure_at(figure)) kill_figure(kActorNone, figure, direction);
}
