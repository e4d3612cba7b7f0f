/*
 * Runs two slot-based summoning effects, one that lowers a body before it summons and one that
 * summons on its first pass, and holds the shared step that turns either into a troop. The start
 * functions claim a slot, fill it and set its kind last; the tick functions advance it until they
 * free it. Both ticks go through summon_creature, which reads caster and cell back from the slot,
 * so it has to run before the slot is freed. On a machine that does not decide summonings the
 * ticks still run and only the troop is left out.
 */
#include "battle/control/summon_creature.h"

#include "battle/control/effect_geometry.h"
#include "battle/control/effect_types.h"
#include "battle/control/explosion.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/narrow_fields.h"
#include "battle/control/player_table.h"
#include "battle/control/summon_messages.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/shift_figures.h"
#include "battle/troops/troop_placement.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr int kKindFall = 39;
constexpr int kKindPortal = 46;
constexpr int kFallStart = 800;
constexpr int kLanded = 171;
constexpr int kFallSummonAt = 70;
constexpr int kFallEndAt = 100;
constexpr int kPortalEndAfter = 50;
constexpr int kFallUnit = 110, kFallPortrait = 228;
constexpr int kPortalUnit = 109, kPortalPortrait = 227;
constexpr int kPortalVariant = -239;

// Moves the troop's figures by its first figure's offset to the cell; false (nothing moved) when
// one of them would find no room there.
bool shift_troop_to(int troop, int col, int row) {
  if (!can_place_troop_at(troop, col, row)) return false;
  shift_troop_figures(troop, col, row);
  return true;
}

// Lowers a falling body by 4 a tick (5 for a pass without ticks); true once it is down.
bool fall(EffectSlot& s, int t) {
  // The test comes before the step, so the pass that crosses the mark still answers false. At one
  // tick a pass, 800 has dropped to 168 after 158 passes, and the 159th is the first to count in
  // `step`.
  if (s.startHeight < kLanded) return true;
  s.startHeight = i16(s.startHeight - (t < 1 ? 5 : 4 * t));
  return false;
}

}  // namespace

bool decides_summons() { return !controlHooks.networkGame() || controlHooks.networkHost(); }

bool settle_summoned_troop(int troop, int caster, int side, int col, int row, int portrait) {
  Troop* t = troop_at(troop);
  if (!t) return false;
  t->summoner = static_cast<uint16_t>(caster);
  t->troopClass = kSummonedTroopClass;
  t->side = static_cast<uint8_t>(side);
  if (Figure* first = figure_at(t->figureList[0])) {
    first->col = i16(col);
    first->row = i16(row);
  }
  t->deployCol = static_cast<uint16_t>(col);
  t->deployRow = static_cast<uint16_t>(row);
  t->unitValue229 = static_cast<uint16_t>(portrait);
  if (const Troop* c = troop_at(caster)) playerTable.AssignTroop(c->owner, troop);
  referee.AddTroop(troop);
  // Class, side, owner and start cell are already set here, so they hold for a troop that finds no
  // room too.
  if (!shift_troop_to(troop, col, row)) {
    kill_figure(troop, t->figureList[0], -1);
    return false;
  }
  place_troop_at(troop, col, row);
  return true;
}

bool summon_creature_as(int slot, int unitType, int side, int portrait) {
  if (!decides_summons() || slot < 0 || slot >= kEffectSlots) return false;
  EffectSlot& s = effectSlots[slot];
  const int troop = controlHooks.createTroop(unitType, 0);
  if (troop < 1 || troop >= kRegimentSlots || !troop_at(troop)) return false;
  const int caster = s.owner, col = s.distX, row = s.distY;
  // The message carries the slot number, so it has to wait until createTroop has answered.
  if (controlHooks.networkGame()) send_load_single_unit(unitType, side, col, row, caster, troop);
  // Lack of room does not change the answer: a troop was made, and only `length` tells the
  // difference.
  if (!settle_summoned_troop(troop, caster, side, col, row, portrait)) s.length = kSummonNoRoom;
  return true;
}

bool summon_creature(int slot, int unitType, int portrait) {
  return summon_creature_as(slot, unitType, kSummonSide, portrait);
}

int start_summon_fall(int caster, int col, int row, int value) {
  if (!effect_cell_on_map({col, row})) return -1;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return -1;
  EffectSlot& s = effectSlots[slot];
  s.owner = i16(caster);
  s.arcA = i16(value);
  s.step = 0;
  s.x = i16(effect_centre_x(col, row));
  s.y = i16(effect_centre_y(row));
  s.startHeight = kFallStart;
  s.distX = i16(col);
  s.distY = i16(row);
  s.length = 0;
  // The kind is not set yet, so a failed claim only has to give the slot back.
  if (!claimEffectObject(slot, col, row)) {
    release_effect_slot(slot);
    return -1;
  }
  set_effect_slot_kind(slot, kKindFall);
  return slot;
}

void tick_summon_fall(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  if (!fall(s, ticks)) return;
  const int before = s.step;
  s.step = i16(before + ticks);
  // Comparing the count before and after the pass fires the step once, whatever the tick size: 68
  // plus 5 passes 70, and the next pass starts from 73. A pass from 60 to 105 summons and ends the
  // slot in this order.
  if (before < kFallSummonAt && s.step >= kFallSummonAt) summon_creature(slot, kFallUnit, kFallPortrait);
  if (before < kFallEndAt && s.step >= kFallEndAt) {
    release_effect_object(slot);
    free_effect_slot(slot);
  }
}

int start_summon_portal(int caster, int col, int row, int) {
  if (!effect_cell_on_map({col, row})) return -1;
  // Rows with an odd (row + 7) sit 21 pixels to the left. Column 3, row 4 gives x = 420 + 41 - 21
  // = 440 and y = 374 - 19 = 355.
  const int x = 42 * (col + 7) + 41 - (((row + 7) & 1) ? 21 : 0);
  const int y = 34 * (row + 7) - 19;
  const int slot = claim_effect_slot(0);
  if (slot >= 0) {
    EffectSlot& s = effectSlots[slot];
    s.owner = i16(caster);
    s.step = 0;
    s.x = i16(x);
    s.y = i16(y);
    s.startHeight = 0;
    s.arcA = 0;
    s.arcB = 0;
    s.distX = i16(col);
    s.distY = i16(row);
    s.length = 0;
    set_effect_slot_kind(slot, kKindPortal);
  }
  spawn_animation_effect(caster, x, y, kPortalVariant, 1, 128, 0);
  return slot;
}

void tick_summon_portal(int ticks, int, int slot) {
  EffectSlot& s = effectSlots[slot];
  if (s.step == 0) summon_creature(slot, kPortalUnit, kPortalPortrait);
  s.step = i16(s.step + ticks);
  if (s.step > kPortalEndAfter) free_effect_slot(slot);
}
