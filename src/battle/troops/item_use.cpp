/*
 * Carries out the use of an item from a troop's slot and decides which items a troop may use at
 * all. use_item holds the world lock throughout, checks the slot against the request, reports the
 * use in a multiplayer game and then lets apply produce the effect. The Outcome that apply returns
 * settles what becomes of the slot. Area effects go through ring_walk around the leader's cell, so
 * without a leader they do nothing, though the item is used up all the same.
 */
#include "battle/troops/item_use.h"

#include <algorithm>
#include <cstring>

#include "base/world_lock.h"
#include "battle/troops/damage_messages.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/morale.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_effects.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_tables.h"

namespace {

// The highest controller value for which use_item lets a non-remote call go on in multiplayer.
constexpr int kRemoteController = 4;
constexpr int kTargetCursor = 15;
constexpr int kMageUnitKind = 34;
constexpr int kClassRanger = 114;  // 'r': may use the flying item 24
constexpr int kItemFlying = 24;
constexpr uint8_t kAllVisible = 127;

enum class Outcome { Kept, Consumed, Spent };

Figure* leader(const Troop& t) {
  const int f = troop_member(t, 0);
  return f >= 1 && f < kFigureSlots ? figures[f] : nullptr;
}

int die() { return troopsHooks.random() % 6 + 1; }

// Walks the rings around (col, row) for radius 1..limit-1: in each direction d, r steps outward,
// and from each cell reached r - 1 further cells sideways in direction d + 2. Cells off the map are
// skipped. `visit` gets the cell, the radius and whether the cell lies on a sideways walk.
template <class Visit>
void ring_walk(int col, int row, int limit, Visit visit) {
  // Cells come up more than once: radius r makes 6 * r * r visits, 24 for r = 2, less those off
  // the map, and larger radii pass the inner cells again. So r is the radius of the pass, not the
  // cell's distance.
  for (int r = 1; r < limit; ++r) {
    for (int d = 0; d < 6; ++d) {
      int c = col, w = row;
      for (int k = 0; k < r; ++k) {
        // The offsets depend on the row's parity, so they are looked up anew for each step.
        const HexStep out = hexNeighbours[w & 1][d];
        c += out.dx;
        w += out.dy;
        if (map_cell_at(c, w)) visit(c, w, r, false);
        int sc = c, sw = w;
        for (int j = 1; j < r; ++j) {
          const HexStep side = hexNeighbours[sw & 1][(d + 2) % 6];
          sc += side.dx;
          sw += side.dy;
          if (map_cell_at(sc, sw)) visit(sc, sw, r, true);
        }
      }
    }
  }
}

// The figures of a visited cell that items act on; on a sideways cell only when its first slot
// is used. Calls `each(figure, slot)`.
template <class Each>
void cell_figures(int col, int row, bool sideways, Each each) {
  // ring_walk hands over map cells only, which is why the pointer is used untested.
  const MapCell* cell = map_cell_at(col, row);
  if (sideways && cell->figureSlots[0] == 0) return;
  for (int s = 0; s < kCellFigureSlots; ++s) {
    const int f = cell->figureSlots[s];
    if (f >= 1 && f < kFigureSlots && figures[f]) each(f, s);
  }
}

// The kind goes into the upper four bits and the lower four stay: attackFlags 0x23 with kind 12
// becomes 0xc3.
void await_target(Troop& t, int order, int kind) {
  troopsHooks.awaitItemTarget(order, kTargetCursor);
  t.attackFlags = static_cast<uint8_t>((t.attackFlags & 0x0f) | kind << 4);
}

void heal_leader(const Troop& t, int amount) {
  Figure* f = leader(t);
  if (!f) return;
  // A leader already above hitPoints keeps what it has: with hitPoints 120, 90 + 100 ends at 120,
  // while 150 stays 150.
  const int full = std::max<int>(t.hitPoints, f->hp);
  f->hp = static_cast<int16_t>(std::min(f->hp + amount, full));
}

Outcome apply(int troop, int item, int slot) {
  Troop& t = *troops[troop];
  const Figure* lead = leader(t);
  const int col = lead ? lead->col.get() : 0;
  const int row = lead ? lead->row.get() : 0;
  switch (item) {
    case 7: await_target(t, 25, 7); return Outcome::Kept;
    case 9: await_target(t, 5, 12); return Outcome::Kept;
    case 35: await_target(t, 25, 8); return Outcome::Kept;
    case 12:
      if (lead)
        ring_walk(col, row, 9, [&](int c, int w, int r, bool) {
          // The random part shrinks with the radius: 5..34 at r = 1, 5..27 at r = 8. A cell passed
          // again gets a new roll and a new hit.
          hit_cell_figures(troop, 0, c, w, 5 + troopsHooks.random() % (31 - r));
        });
      return Outcome::Consumed;
    case 19:
      if (t.figureCount != 0) return Outcome::Kept;
      troopsHooks.spawnAnimationEffect(troop, (col + 7) * kCellPixelWidth, (row + 7) * kRowPixelHeight, -215, 50, 400,
                                       0);
      return Outcome::Consumed;
    case 24: add_troop_effect(troop, troop, 1, 5, 60, 0); return Outcome::Spent;
    case 33:
      if (lead)
        ring_walk(col, row, 15, [&](int c, int w, int, bool sideways) {
          cell_figures(c, w, sideways, [&](int f, int) { add_troop_effect(troop, figures[f]->troop, 0, 10, 30, 2); });
        });
      return Outcome::Spent;
    case 36:
      if (visibilityMaps[0] && mapCellCount > 0)
        std::memset(visibilityMaps[0], kAllVisible, static_cast<size_t>(mapCellCount));
      return Outcome::Spent;
    case 38: add_troop_effect(troop, troop, 0, 9, 60, 0); return Outcome::Consumed;
    case 39:
      troopsHooks.createEffect17(-80, col, row, 0x7f006f00);
      // Capped because the field is one byte: 250 + 10 would wrap to 4.
      t.abilityPoints = static_cast<uint8_t>(std::min(t.abilityPoints + 10, 255));
      return Outcome::Spent;
    case 40: {
      troopsHooks.createEffect17(-80, col, row, 0x7f006f6f);
      // Four of the six faces lead to a second roll that adds 1..6; a 5 or 6 takes 6 away, and the
      // clamp stops at 0.
      const int change = die() < 5 ? die() : -6;
      t.abilityPoints = static_cast<uint8_t>(std::clamp(t.abilityPoints + change, 0, 255));
      // The item stays in its slot, so the cooldown is what marks this use; find_item_slot passes
      // over a slot at 2 or more.
      t.itemCooldown[slot] = kItemCooldownAfterUse;
      return Outcome::Kept;
    }
    case 41: heal_leader(t, 100); return Outcome::Consumed;
    case 42: heal_leader(t, 200); return Outcome::Consumed;
    case 43:
      if (Figure* f = leader(t)) {
        // Without a motion record the stamina stays as it is, but the timers below are still
        // reset.
        if (FigureMotion* m = figureMotions[troop_member(t, 0)]) {
          m->stamina = static_cast<int16_t>(10 * t.staminaValue);
          m->staminaTime = static_cast<uint16_t>(troopsHooks.gameSeconds());
        }
        f->reload = f->meleeCooldown = f->actionTimer = 0;
      }
      return Outcome::Consumed;
    case 45:
      if (lead)
        ring_walk(col, row, 9, [&](int c, int w, int, bool) {
          // Only the first slot is looked at, so a figure in a side slot does not bring its troop
          // into the check.
          const int f = map_cell_at(c, w)->figureSlots[0];
          if (f >= 1 && f < kFigureSlots && figures[f]) flee_if_morale_fails(figures[f]->troop, troop, -2);
        });
      return Outcome::Consumed;
    case 48: add_troop_effect(troop, troop, 0, 8, 240, 0); return Outcome::Consumed;
    case 49:
      if (t.side != 3) return Outcome::Kept;
      if (lead)
        ring_walk(col, row, 20, [&](int c, int w, int, bool sideways) {
          cell_figures(c, w, sideways,
                       [&](int f, int s) { add_troop_effect(troop, figures[f]->troop, 0, 8, 240, s == 0 ? 2 : 0); });
        });
      return Outcome::Spent;
    case 61: troopsHooks.createEffect17(-1, col, row, 50); return Outcome::Consumed;
    default: return Outcome::Kept;
  }
}

// Moves the later slots up over an empty one, ids and cooldowns together.
void close_gap(Troop& t, int slot) {
  // Stored values 8, 0, 21, 37, 0 with slot 1 become 8, 21, 37, 0, 0. The last slot is cleared
  // afterwards, or its item would be there twice.
  for (int s = slot; s + 1 < kTroopItemSlots; ++s) {
    t.items[s] = t.items[s + 1];
    t.itemCooldown[s] = t.itemCooldown[s + 1];
  }
  t.items[kTroopItemSlots - 1] = 0;
  t.itemCooldown[kTroopItemSlots - 1] = 0;
}

}  // namespace

// The id range is checked before the row is read. Side 0 in a row fits every troop; otherwise the
// sides must match before the kind is looked at.
bool may_use_item(int troop, int item) {
  if (troop < 0 || troop >= kRegimentSlots || !troops[troop] || item < 1 || item >= kItemTypes - 1) return false;
  const Troop& t = *troops[troop];
  const ItemType& row = itemTypes[item];
  if (row.side != 0 && row.side != t.side) return false;
  switch (row.kind) {
    case 'A': return true;
    case 'B': return is_hero_troop(troop) || is_mage_troop(troop);
    case 'E':
    case 'M':
    // Bit 0 of moveFlags makes idle_figure_tick hold members in a block around their leader; such
    // a troop is refused.
    case 'S': return t.fullStrength > 1 && !(t.moveFlags & 1);
    case 'H': return is_hero_troop(troop);
    case 'O': return t.unitKind == kMageUnitKind;
    case 'Z': return is_mage_troop(troop) || (item == kItemFlying && t.troopClass == kClassRanger);
    default: return false;
  }
}

void use_item(int troop, int item, int slot) {
  WorldLockGuard lock(worldLock);  // command bar clicks come from the main thread
  const bool remote = troop < 0;
  // The complement lets troop 0 be marked as well: it arrives as -1, troop 5 as -6. A caller's -1
  // therefore means troop 0, not "none".
  if (remote) troop = ~troop;
  if (troop < 0 || troop >= kRegimentSlots || !troops[troop] || slot < 0 || slot >= kTroopItemSlots) return;
  Troop& t = *troops[troop];
  const int stored = t.items[slot];
  // The slot must still hold the requested item, since close_gap may have moved another one there
  // in the meantime.
  if (stored == 0 || (stored & kItemSpent) || stored - 1 != item || !may_use_item(troop, item)) return;
  if (!remote && troopsHooks.multiplayerOn()) {
    if (t.controller > kRemoteController) return;
    send_ding_benutzen(troop, item, slot);
  }
  switch (apply(troop, item, slot)) {
    case Outcome::Consumed:
      t.items[slot] = 0;
      t.itemCooldown[slot] = 0;
      break;
    // The id stays under the mark, so the slot remains taken and no gap is closed, while
    // troop_item reads it as -1.
    case Outcome::Spent: t.items[slot] = static_cast<uint8_t>(stored | kItemSpent); break;
    case Outcome::Kept: break;
  }
  if (t.items[slot] == 0 && slot < kTroopItemSlots - 1) close_gap(t, slot);
}
