// What a click on a command-bar button does: orders to the active troop, spells armed for the next
// map click, sub-pages, game and sound options, leaving the battle and the camp's purchases.
#include <cstdlib>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/explosion.h"
#include "battle/control/particle_effects.h"
#include "battle/control/troop_orders.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/formation.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/item_use.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/ranged_damage.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"
#include "core/ambient_sounds.h"
#include "core/sound_system.h"
#include "core/startup_globals.h"
#include "platform/window/window.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/hooks.h"
#include "ui/battle/interface_words.h"
#include "ui/battle/order_calls.h"
#include "ui/battle/song.h"
#include "ui/battle/spell_ranges.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

constexpr int kCompletedClick = 2;
constexpr int kDropObjectType = 19;  // an item lying on the ground
constexpr uint8_t kItemIdBits = 0x7f;
constexpr uint8_t kItemFlagClickUse = 0x1;
constexpr uint8_t kFireAmmunition = 0x1;
constexpr uint8_t kStealthAttack = 0x08;  // troopFlags bit 3
constexpr uint8_t kSuicideAttack = 0x40;  // troopFlags bit 6
constexpr uint8_t kSuicideClass = 134;
constexpr int kFleeModifier = 50;
constexpr uint32_t kGridShadows = 0x40;  // runFlags
constexpr uint32_t kAreasShown = 0x200;  // uiFlags
// These four bits are set and cleared together, so switching effects on also lifts a mute of just
// one kind.
constexpr uint32_t kSfxMuteBits = SOUND_MUTE_EFFECTS | SOUND_MUTE_BACKGROUND | SOUND_MUTE_SPEECH | SOUND_MUTE_INTERFACE;

// The usable item id of an item byte (its id is the byte less one); -1 when the id has no row in
// the item table. Item bytes come from level files and save games.
int item_id(int byte) {
  // The mask drops the top bit, so 0x85 and 0x05 both give id 4. Byte 0 (an empty slot) gives -1,
  // and byte 1 gives id 0, which is refused too.
  const int id = (byte & kItemIdBits) - 1;
  return id >= 1 && id < kItemTypes - 1 ? id : -1;
}

// Compares the whole byte, top bit included, and returns the lowest matching slot, so duplicates
// are taken from the front.
int first_slot_holding(const Troop& t, int byte) {
  for (int s = 0; s < kTroopItemSlots; ++s) {
    if (t.items[s] == byte) return s;
  }
  return -1;
}

// The item leaves slot s and lands on the leader's cell; later slots move down with their
// countdowns.
void drop_item(int troop, Troop& t, int slot) {
  const int byte = t.items[slot];
  const int id = item_id(byte);
  // Without a leader or a valid id no object appears on the ground, but the slot is emptied all
  // the same.
  if (const Figure* leader = member_figure(t, 0); leader && id >= 0) {
    create_map_object(kDropObjectType, 0, 0, 0, id, 0, leader->col, leader->row, 0);
  }
  if (troopsHooks.multiplayerOn()) battleUiHooks.sendDropItem(troop, byte);
  // Items A, B, C with slot 0 dropped become B, C, 0. The countdown moves in the same step, or an
  // item would inherit its neighbour's.
  for (int s = slot; s < kTroopItemSlots - 1; ++s) {
    t.items[s] = t.items[s + 1];
    t.itemCooldown[s] = t.itemCooldown[s + 1];
  }
  t.items[kTroopItemSlots - 1] = 0;
  t.itemCooldown[kTroopItemSlots - 1] = 0;
}

// Action 3: a use row (item byte in arg) or its "Abl." row (arg -1, the row before it the item's).
// Returns true when the order ends.
bool item_click(CCommandBar& bar, int index, int troop, Troop& t) {
  const CommandButton& b = bar.buttons[index];
  if (b.arg == -1) {
    if (index < 1) return true;
    // The "Abl." row carries no item itself, so the row before it must be a real use row;
    // otherwise the click just ends the order.
    const CommandButton& item = bar.buttons[index - 1];
    if (item.action != 3 || item.arg <= 0) return true;
    const int slot = first_slot_holding(t, item.arg);
    if (slot >= 0) drop_item(troop, t, slot);
    return true;
  }
  const int id = item_id(b.arg);
  // A spent, unknown, forbidden or not click-usable item does nothing, and true makes Click reset
  // the bar.
  if ((b.arg & kItemSpent) || id < 0 || !may_use_item(troop, id) || !(itemTypes[id].flags & kItemFlagClickUse)) {
    return true;
  }
  const int slot = first_slot_holding(t, b.arg);
  if (slot >= 0) use_item(troop, id, slot);
  // The bar is detached from the troop here, and false keeps Click from calling Reset on top of
  // that.
  bar.SetTroop(-1);
  return false;
}

bool is_moving(const Troop& t) { return t.state == B_BEWEGEN || t.state == B_LAUFEN || t.state == B_ATTACK; }

void set_ammunition(int troop, Troop& t, bool fire) {
  if (fire) {
    t.missileFlags |= kFireAmmunition;
  } else {
    t.missileFlags &= static_cast<uint8_t>(~kFireAmmunition);
  }
  // After the flag changes, the members present get a new reload time; missing figures are
  // skipped.
  for (int i = 0; i < t.figureCount; ++i) {
    if (Figure* f = member_figure(t, i)) f->reload = static_cast<uint8_t>(reload_time(troop, t.figureList[i].get()));
  }
}

void choose_formation(int troop, Troop& t, int action) {
  // Actions 22 to 29 map to bits 0 to 7, so action 25 gives 0x08.
  const uint8_t f = static_cast<uint8_t>(1u << (action - 22));
  // A moving troop only has the new formation recorded in both fields; otherwise set_formation
  // applies it with the present facing.
  if (is_moving(t)) {
    t.formation = f;
    t.targetFormation = f;
  } else {
    set_formation(troop, f, t.facing, -1, -1, 0);
  }
}

void choose_facing(int troop, Troop& t, int facing) {
  // A lone figure, or a troop with moveFlags set, is turned in place by writing the facing
  // directly; others re-form through set_formation.
  if (t.figureCount < 2 || t.moveFlags) {
    t.facing = static_cast<uint8_t>(facing);
    for (int i = 0; i < t.figureCount; ++i) {
      if (Figure* f = member_figure(t, i)) f->facing = static_cast<uint8_t>(facing);
    }
  } else {
    set_formation(troop, t.formation, facing, -1, -1, 0);
  }
  // For a group leader the facing is written before the group's current formation is applied
  // again, whichever branch ran above.
  if (group_leader_of(troop) == troop) {
    t.facing = static_cast<uint8_t>(facing);
    set_group_formation(troop, t.groupFormation);
  }
}

void choose_group_formation(int troop, int formation) {
  const int leader = group_leader_of(troop);
  // A negative leader means the troop has no group to order, and nothing happens.
  if (leader >= 0) set_group_formation(leader, formation);
}

// Actions 30 and 31: a timed map object (kind 9) or a shock wave (kind 12) on the leader's cell.
struct CellEffect {
  int16_t step, length, signY, signX;
  int objectType;
  int kind;
};
// The values follow the field order above: step 1, length 400, no signs, object type 8, effect
// kind 9.
constexpr CellEffect kLightning{1, 400, 0, 0, 8, 9};
constexpr CellEffect kFireWave{20000, 14, 0, 10, 12, 12};

void start_cell_effect(const Troop& t, const CellEffect& e) {
  const Figure* leader = member_figure(t, 0);
  if (!leader) return;
  const int slot = claim_effect_slot(0);
  if (slot < 0) return;
  EffectSlot& s = effectSlots[slot];
  s.step = e.step;
  s.length = e.length;
  s.signY = e.signY;
  s.signX = e.signX;
  // distX and distY hold the leader's column and row here, not a distance.
  s.distX = leader->col;
  s.distY = leader->row;
  const int object = create_map_object(e.objectType, 0, 0, 0, 0, 0, leader->col, leader->row, 0);
  // Without its map object the effect cannot run, so the claimed slot is given back rather than
  // left occupied.
  if (object <= 0) {
    release_effect_slot(slot);
    return;
  }
  // The accumulator carries the object's number, which ties the slot to the object it belongs to.
  s.accumulator = static_cast<int16_t>(object);
  // The kind is set last, once the slot's other values and its object are in place.
  set_effect_slot_kind(slot, e.kind);
}

void fire_rain(const Troop& t) {
  const Figure* leader = member_figure(t, 0);
  if (!leader) return;
  // The last argument of the call below must match the number of entries here.
  const int args[] = {1, 50, leader->col, leader->row};
  create_effect_by_kind(7, args, 4);
}

void suicide_attack(Troop& t) {
  Figure* leader = member_figure(t, 0);
  // Other classes, or a troop without a leader, only get the flag; class 134 loses its leader and
  // explodes at once.
  if (t.troopClass != kSuicideClass || !leader) {
    t.troopFlags |= kSuicideAttack;
    return;
  }
  // The cell is copied before kill_figure, because the explosion and the crater still need it once
  // the figure is dead.
  const int col = leader->col, row = leader->row;
  kill_figure(-1, t.figureList[0].get(), -1);
  // For a non-negative random number this gives 80 to 130 frames.
  const int frames = 80 + troopsHooks.random() % 51;
  spawn_animation_effect(-1, (col + 8) * kCellPixelWidth, (row + 7) * kRowPixelHeight, 0, 1, frames, 0);
  make_crater(-1, col, row);
}

// Action 46..50: the next map click casts spell a - 46 within the spell's range.
void arm_spell(CCommandBar& bar, const CommandButton& b, Troop& t) {
  const int spell = b.action - 46;
  // b refers into the bar's own button array, so the spell and order kind are copied before
  // SetTroop can change the buttons.
  const int orderKind = b.orderKind;
  pendingOrderKind = 0;
  bar.SetTroop(-1);
  // Written after SetTroop, which runs with no order pending, so that the spell's order is the one
  // left standing.
  pendingOrderKind = orderKind;
  // A negative range leaves orderRange as it was.
  if (const int32_t range = spell_range(t.unitKind, spell, t.magic); range >= 0) orderRange = range;
  // The upper four bits hold the spell plus one, so spell 0 differs from no spell: action 48 is
  // spell 2 and stores 0x30. The lower four bits are kept.
  t.attackFlags = static_cast<uint8_t>((t.attackFlags & 0x0f) | ((spell + 1) << 4));
}

// Both branches are single atomic operations, so changes other threads make to the remaining bits
// are not lost.
void set_word_bit(std::atomic<uint32_t>& word, uint32_t bit, bool on) {
  if (on) {
    word |= bit;
  } else {
    word &= ~bit;
  }
}

void switch_music(bool on) {
  // The bit means paused, hence the inversion. It is updated even when no stream is open, so the
  // choice is recorded either way.
  set_word_bit(soundFlags, SOUND_MUSIC_PAUSED, !on);
  if (!musicStream) return;
  if (on) {
    plat::AIL_start_stream(musicStream);
  } else {
    plat::AIL_pause_stream(musicStream, 1);
  }
}

void switch_effects(bool on) {
  set_word_bit(soundFlags, kSfxMuteBits, !on);
  constexpr struct {
    int row;
    plat::EndOfSampleHandler handler;
  } kRows[] = {{ROW_WIND, on_wind_sample_end}, {ROW_WATER, on_water_sample_end}, {ROW_FOREST, on_forest_sample_end}};
  // The wind row stands for all three: if it has no handle, the water and forest callbacks are
  // left alone too.
  if (ambientRows[kRows[0].row].handle.load() != AMBIENT_NO_HANDLE) {
    for (const auto& r : kRows) {
      if (plat::HSAMPLE h = sample_handle(ambientRows[r.row].handle.load())) {
        // When switching off, the handlers are removed before the loop below stops the samples, so
        // they are not called for those samples afterwards.
        plat::AIL_register_EOS_callback(h, on ? r.handler : nullptr);
      }
    }
  }
  for (plat::HSAMPLE h : sampleHandles) {
    if (!h) continue;
    if (on) {
      plat::AIL_resume_sample(h);
    } else {
      plat::AIL_stop_sample(h);
    }
  }
}

void buy(const CommandButton& b) {
  // The argument packs two numbers: 0x00020005 is group 2, entry 5.
  const int group = b.arg >> 16, entry = b.arg & 0xffff;
  if (battleUiHooks.campaignActive()) {
    int32_t price = 0, unitKind = 0;
    const char* name = nullptr;
    // If the shop has no such entry, nothing is bought. The price may come back negative, so its
    // absolute value is charged.
    if (battleUiHooks.shopEntry(group, entry, &price, &unitKind, &name)) {
      battleUiHooks.campaignBuyUnit(unitKind, std::abs(price), name, group, entry);
    }
  } else {
    battleUiHooks.campBuy(group, entry);
  }
}

// The orders that need an active troop. Returns -1 when the action is not one of them, else the
// click's result; `end` tells whether the order ends.
int troop_click(CCommandBar& bar, int index, int troop, Troop& t, bool& end) {
  const CommandButton& b = bar.buttons[index];
  const int a = b.action;
  // Orders end by default, which makes Click reset the bar; the branches that keep the order open
  // clear this themselves.
  end = true;
  switch (a) {
    case 3: end = item_click(bar, index, troop, t); return 0;
    case 6: set_troop_state(troop, B_START, 0); return 1;
    case 7: barOrderCalls.fleeIfMoraleFails(troop, troop, kFleeModifier); return 1;
    case 9:
      // Assigned beforehand, so set_troop_state already finds the troop in B_LANDE.
      t.state = B_LANDE;
      set_troop_state(troop, B_LANDE, 0);
      return 1;
    case 14: leave_battle_group(troop); return 1;
    case 43: {
      // Unlike action 14, which takes this troop out of its group, this one applies the leaving to
      // the group's leader.
      const int leader = group_leader_of(troop);
      if (leader >= 0) leave_battle_group(leader);
      return 1;
    }
    case 18:
    case 20: set_ammunition(troop, t, true); return 0;
    case 19:
    case 21: set_ammunition(troop, t, false); return 0;
    case 30: start_cell_effect(t, kLightning); return 1;
    case 31: start_cell_effect(t, kFireWave); return 1;
    case 32: fire_rain(t); return 1;
    case 44: choose_group_formation(troop, 0); return 1;
    case 45: choose_group_formation(troop, 1); return 1;
    case 69:
      // The queued microcode goes first, so that the idle state set next is not followed by old
      // orders.
      clear_troop_microcode(troop);
      set_troop_state(troop, B_NIX, troop);
      return 0;
    case 77: t.troopFlags &= static_cast<uint8_t>(~kStealthAttack); return 1;
    case 78: t.troopFlags |= kStealthAttack; return 1;
    case 79: provoke_troops_in_range(troop); return 0;
    case 86: suicide_attack(t); return 1;
    default: break;
  }
  if (a >= 22 && a <= 29) {
    choose_formation(troop, t, a);
    return 1;
  }
  if (a >= 35 && a <= 40) {
    // Actions 35 to 40 become facings 0 to 5.
    choose_facing(troop, t, a - 35);
    return 1;
  }
  if (a >= 80 && a <= 85) {
    // Actions 80 to 85 become group formations 2 to 7, continuing from 0 and 1 of actions 44 and
    // 45.
    choose_group_formation(troop, a - 78);
    return 1;
  }
  if (a >= 46 && a <= 50) {
    // The order stays open, because the spell still waits for its click on the map.
    end = false;
    arm_spell(bar, b, t);
    return 0;
  }
  end = false;
  // Tells Click that this is no troop order, so it tries its own switch.
  return -1;
}

}  // namespace

int CCommandBar::Click(int index, int how) {
  if (how != kCompletedClick || index < 0 || index >= buttonCount.load()) return 0;
  // Held until the method returns, so troops and buttons are read and changed under one lock.
  WorldLockGuard lock(worldLock);
  // A copy, because Reset and BuildButtons may rewrite the array while the switch below still uses
  // the action and argument.
  const CommandButton b = buttons[index];
  const int troop = activeTroop.load();
  if (Troop* t = troop < 0 ? nullptr : troop_at(troop)) {
    bool end = false;
    const int result = troop_click(*this, index, troop, *t, end);
    // A negative result falls through to the switch, as does a click without a valid active troop.
    if (result >= 0) {
      if (end) Reset();
      return result;
    }
  }
  switch (b.action) {
    case 0:
      // Only the exact value -1 counts as no troop here, and outside multiplayer the click does
      // nothing.
      if (troop == -1 && troopsHooks.multiplayerOn()) {
        Reset();
        battleUiHooks.sendChatLine(chatLine);
      }
      break;
    // Pages 1 and 2 are built for the active troop; the option pages below pass -1 instead.
    case 34: BuildButtons(troop, 1); break;
    case 42: BuildButtons(troop, 2); break;
    case 52: BuildButtons(-1, 16); break;
    case 53: BuildButtons(-1, 17); break;
    case 56: BuildButtons(-1, 18); break;
    case 87: BuildButtons(-1, b.arg); break;
    case 54:
      Reset();
      inputEvent = SC_SAVE;
      break;
    case 55:
      Reset();
      inputEvent = SC_LOAD;
      break;
    case 57:
      Reset();
      // The other players are told before the close is requested. PostMessage only queues
      // WM_CLOSE, so the window is not closed inside this call while the lock is held.
      if (troopsHooks.multiplayerOn()) battleUiHooks.sendBinWeg();
      if (gameWindow) plat::PostMessage(gameWindow, plat::WM_CLOSE, 0, 0);
      break;
    case 58: Reset(); break;
    case 59:
      Reset();
      switch_music(true);
      break;
    case 60:
      Reset();
      switch_music(false);
      break;
    case 61:
      Reset();
      switch_effects(true);
      break;
    case 62:
      Reset();
      switch_effects(false);
      break;
    case 67:
      Reset();
      runFlags |= kGridShadows;
      break;
    case 68:
      Reset();
      runFlags &= ~kGridShadows;
      break;
    case 70:
      uiFlags |= kAreasShown;
      Reset();
      break;
    case 71:
      uiFlags &= ~kAreasShown;
      Reset();
      break;
    case 72:
      // These purchases count only while troop management is open; a count of 0 then empties the
      // bar, so the old buttons cannot be clicked again.
      if (battleUiHooks.troopManagementOpen()) {
        battleUiHooks.replenishTroop();
        buttonCount = 0;
      }
      break;
    case 74:
    case 75:
    case 76:
      if (battleUiHooks.troopManagementOpen()) {
        // The hook receives the action number itself and tells 74, 75 and 76 apart by it.
        battleUiHooks.raiseTroopValue(b.action);
        buttonCount = 0;
      }
      break;
    case 88:
      buy(b);
      buttonCount = 0;
      break;
    default: break;  // an order with no active troop, or an action without effect
  }
  return 0;
}

void CCommandBar::PressAtMouse() {
  // Position and count are read once, so the whole loop tests the same point even if the mouse
  // moves meanwhile.
  const int32_t x = mouseX.load(), y = mouseY.load();
  const int count = buttonCount.load();
  for (int i = 0; i < count; ++i) {
    CommandButton& b = buttons[i];
    // State 4 marks a pressed button. The right and bottom edges are exclusive, so adjoining
    // buttons do not both react; the loop does not stop at a hit, so overlapping ones do.
    if (b.state != 4 && x >= b.hotLeft && x < b.hotRight && y >= b.hotTop && y < b.hotBottom) b.state = 4;
  }
}
