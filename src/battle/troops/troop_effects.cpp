/*
 * Keeps the effects of troops in one shared table, to which each troop points through packed
 * references. Adding looks for an entry of the same id first and claims a free one only when there
 * is none; expiry finds the effects that have run out and hands them to removal, which frees the
 * entry and empties the reference. These operations call each other while holding the world lock,
 * so that lock has to let one thread take it repeatedly.
 */
#include "battle/troops/troop_effects.h"

#include <cstdlib>

#include "base/world_lock.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/terrain_costs.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kImpassableCost = 25;
// Ids that end when their duration has run out.
constexpr uint8_t kTimedIds[] = {1, 2, 8, 9, 10, 19, 21, 37, 84, 101, 117, 130, 131, 147, 148};

// The top byte is the id: kind 1, sub 5 and entry 7 pack to 0x15000007, which gives id 0x15 = 21.
int ref_id(uint32_t ref) { return static_cast<int>(ref >> 24 & 0xff); }
// The entry of a non-empty reference, -1 when its index lies outside the table.
int ref_entry(uint32_t ref) {
  // The bounds check keeps a damaged reference from indexing past the table; callers treat -1 like
  // an absent effect.
  const uint32_t index = ref & 0xffffff;
  return ref != 0 && index < static_cast<uint32_t>(kTroopEffectSlots) ? static_cast<int>(index) : -1;
}
bool is_timed(int id) {
  for (uint8_t t : kTimedIds)
    if (t == id) return true;
  return false;
}

void set_flying_flag(Troop& t, bool on) {
  for (int i = 0; i < troop_figure_count(t); ++i)
    if (Figure* f = list_figure(t, i))
      f->figureFlags = static_cast<uint8_t>(on ? f->figureFlags | kFigureFlagEffectFlying
                                               : f->figureFlags & ~kFigureFlagEffectFlying);
}

bool on_impassable_cell(const Figure& f) {
  // A figure off the map has no terrain to read and so does not fall.
  if (!mapCells || f.col < 0 || f.row < 0 || f.col >= mapWidth || f.row >= mapHeight) return false;
  // Cost row 0 is used for every troop, whoever owns it.
  return terrain_cost(0, mapCells[f.row * mapWidth + f.col].terrain) >= kImpassableCost;
}

// Figures that fall when they lose the power to fly. The list is gathered first: a kill takes the
// figure out of the troop's list.
void drop_grounded_figures(const Troop& t) {
  int doomed[kMaxTroopFigures];
  int count = 0;
  for (int i = 0; i < troop_figure_count(t); ++i)
    if (const Figure* f = list_figure(t, i); f && on_impassable_cell(*f)) doomed[count++] = troop_member(t, i);
  for (int i = 0; i < count; ++i) troopsHooks.killFigure(-1, doomed[i], -1);
}

}  // namespace

int find_troop_effect(int troop, int id) {
  WorldLockGuard lock(worldLock);
  const Troop* t = troop_at(troop);
  if (!t) return -1;
  for (const auto& ref : t->effectRefs)
    if (ref != 0 && ref_id(ref) == (id & 0xff) && ref_entry(ref) >= 0) return ref_entry(ref);
  return -1;
}

// An effect stored with value 0 gives the same answer as no effect; find_troop_effect tells the
// two apart.
int troop_effect_value(int troop, int id) {
  WorldLockGuard lock(worldLock);
  const int entry = find_troop_effect(troop, id);
  return entry >= 0 ? troopEffects[entry].effectValue.get() : 0;
}

void add_troop_effect(int /*caller*/, int troop, int kind, int sub, int duration, int value) {
  WorldLockGuard lock(worldLock);
  Troop* t = troop_at(troop);
  if (!t) return;
  const int id = effect_id(kind, sub);
  const int now = troopsHooks.gameSeconds();
  int entry = find_troop_effect(troop, id);
  if (entry < 0) {
    // The troop's reference is looked for before the entry, and the entry loop does not run
    // without one. When either is missing nothing has been written yet.
    int freeRef = -1;
    for (int r = 0; r < kTroopEffectRefs && freeRef < 0; ++r)
      if (t->effectRefs[r] == 0) freeRef = r;
    for (int e = 0; e < kTroopEffectSlots && entry < 0 && freeRef >= 0; ++e)
      if (troopEffects[e].effectId == 0) entry = e;
    if (entry < 0) return;
    t->effectRefs[freeRef] =
        static_cast<uint32_t>(kind & 0xf) << 28 | static_cast<uint32_t>(sub & 0xf) << 24 | static_cast<uint32_t>(entry);
    troopEffects[entry].effectId = static_cast<uint8_t>(id);
  }
  SpellEffect& e = troopEffects[entry];
  // A refresh replaces the old value and duration; they do not add up.
  e.effectTroop = static_cast<int16_t>(troop);
  e.effectValue = static_cast<int16_t>(value);
  e.effectDuration = static_cast<int16_t>(duration);
  e.effectStart = now;
  if (id == kEffectFlying) set_flying_flag(*t, true);
}

void expire_troop_effects(int troop) {
  WorldLockGuard lock(worldLock);
  Troop* t = troop_at(troop);
  if (!t) return;
  const int now = troopsHooks.gameSeconds();
  for (int r = 0; r < kTroopEffectRefs; ++r) {
    const uint32_t ref = t->effectRefs[r];
    const int id = ref_id(ref);
    const int entry = ref_entry(ref);
    if (entry < 0 || !is_timed(id)) continue;
    const SpellEffect& e = troopEffects[entry];
    // An effect started at 100 for 30 seconds is kept at 129 and ends at 130. Because the
    // difference is absolute, it also ends when its start lies 30 or more seconds ahead of the
    // clock.
    if (std::abs(now - e.effectStart.get()) < e.effectDuration.get()) continue;
    // This empties every reference of the id, so a duplicate further on in the loop is skipped as
    // empty and the end is handled once.
    remove_troop_effect(troop, id);
    if (id == kEffectSpeed) {
      t->speed = static_cast<uint8_t>(t->speed - 5);
      t->speed2 = static_cast<uint8_t>(t->speed2 - 8);
    } else if (id == kEffectFlying) {
      // Member 0 is looked up after the removal, since figures may have died in it; with nobody
      // left there is no sound.
      if (const Figure* f = list_figure(*t, 0))
        troopsHooks.playEventSound(f->col, f->row, f->cell, 7, troop, kEffectEndSound, 0);
    }
  }
}

void remove_troop_effect(int troop, int id) {
  WorldLockGuard lock(worldLock);
  Troop* t = troop_at(troop);
  if (!t) return;
  for (auto& ref : t->effectRefs) {
    if (ref == 0 || ref_id(ref) != (id & 0xff)) continue;
    // Entry and reference are given up together, so a later owner of the entry is not seen through
    // this troop. A reference with a bad index is still emptied.
    if (const int entry = ref_entry(ref); entry >= 0) troopEffects[entry].effectId = 0;
    ref = 0u;
  }
  // This runs even when no reference matched.
  if ((id & 0xff) == kEffectFlying) {
    set_flying_flag(*t, false);
    drop_grounded_figures(*t);
  }
}
