// The death of a figure (`kill_figure`): the steps run in the order that the referee, the battle
// group and the morale test rely on; the referee books the loss while the troop still counts it.
#include <cstring>

#include "base/globals.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/cell_slots.h"
#include "battle/troops/damage_messages.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_table.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/morale.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/addrwin.h"

namespace {

constexpr int kLastFigure = 3999;
constexpr int kSideHostileToAll = 13;
constexpr int kUnbookedTroop = 255;  // troop byte +162 of troops whose losses are not booked
constexpr uint32_t kNoAnimTable = 10000;
constexpr int kFallAnim = 6;
constexpr int kHeroFallAnim = 12;
constexpr uint8_t kGhostClasses[] = {240, 241};
constexpr int kMaxDropDraws = 64;

int rnd() { return troopsHooks.random(); }

// Leader units whose troop turns on everyone when its leader falls.
bool loses_hold_with_leader(int unitTypeId) { return unitTypeId == 35 || unitTypeId == 179 || unitTypeId == 167; }

// Clears the figure's slot in its own cell or, when it is not found there, the first slot of the
// map that holds it.
void leave_any_cell(int figure) {
  const Figure& f = *figures[figure];
  int slot = figure_slot_in_cell(f.cell, figure);
  if (slot >= 0) {
    mapCells[f.cell].figureSlots[slot] = 0;
    return;
  }
  for (int c = 0; mapCells && c < mapCellCount; ++c) {
    slot = figure_slot_in_cell(c, figure);
    if (slot >= 0) {
      mapCells[c].figureSlots[slot] = 0;
      return;
    }
  }
}

int d100() { return rnd() % 100 + 1; }

// Whether the body stays on the ground as a lying figure (1) or not (0), by the blood option.
uint8_t lies_down(int troop) {
  const Troop& t = *troops[troop];
  if (t.moveFlags != 0 || is_engine_troop(troop) || is_hero_troop(troop) || is_mage_troop(troop)) return 1;
  switch ((settingsFlags.load() >> 7) & 3) {
    case 0: return static_cast<uint8_t>(rnd() % 2);
    case 1: return d100() > 40;
    case 2: return d100() > 25;
    default: return d100() > 15;
  }
}

// Frame count of the figure's falling animation, 0 without one.
int fall_frames(const Figure& f) {
  const uint32_t table = f.anims[kFallAnim].value();
  return table >= kNoAnimTable ? plat::from_addr32<const uint8_t>(table)[1] : 0;
}

void leave_corpse(int figure, bool hero) {
  Figure& f = *figures[figure];
  for (uint8_t ghost : kGhostClasses)
    if (f.classLetter == ghost) return;
  const int frames = fall_frames(f);
  if (hero || frames < 2) {
    troopsHooks.groundChanged(kGroundRedrawAll);
    create_map_object(kCorpseStill, 200, 0, 0, figure, kCreateAlways, f.col, f.row, troopsHooks.gameSeconds());
    return;
  }
  create_map_object(kCorpseFalling, 200, 0, 0, figure, kCreateAlways, f.col, f.row, 0);
  const int x = f.col * kCellPixelWidth - ((f.row & 1) ? 21 : 0) + 294;
  const int y = f.row * kRowPixelHeight + 238;
  if (troopsHooks.pixelInView(x, y)) f.animFrame = static_cast<uint8_t>(frames - 1);
}

// A cell near (col, row) for a dropped item, drawn from a square that widens with every draw; the
// figure's own cell when no draw lands on the map.
void drop_cell(int col, int row, int* outCol, int* outRow) {
  for (int r = 2; r < 2 + kMaxDropDraws; ++r) {
    const int c = col + rnd() % (r + 1) - r / 2;
    const int w = row + rnd() % (r + 1) - r / 2;
    if (map_cell_at(c, w)) {
      *outCol = c;
      *outRow = w;
      return;
    }
  }
  *outCol = col;
  *outRow = row;
}

// A troop that is gone leaves its items: the last-stand item is used, the others lie near the dead
// figure and count for the owner's loot.
void drop_items(int troop, const Figure& dead, bool remote) {
  Troop& t = *troops[troop];
  for (int slot = 0; slot < kTroopItemSlots; ++slot) {
    const int stored = t.items[slot];
    if (stored == 0 || stored - 1 == kItemLastStand || (stored & 0x80)) continue;
    int col, row;
    drop_cell(dead.col, dead.row, &col, &row);
    troopsHooks.lootItemDropped(t.owner, stored - 1);
    if (!remote) create_map_object(kObjItem, 0, 0, 0, stored - 1, kCreateAlways, col, row, 0);
    t.items[slot] = 0;
  }
  for (int slot = 0; slot < kTroopItemSlots; ++slot)
    if (t.items[slot] == kItemLastStand + 1) troopsHooks.useItem(troop, kItemLastStand, slot);
  for (int slot = 0; slot < kTroopItemSlots; ++slot) t.items[slot] = 0;
}

// Position of the figure among the troop's living members, -1 when it is not one of them.
int living_position(const Troop& t, int figure) {
  for (int i = 0; i < troop_figure_count(t); ++i)
    if (troop_member(t, i) == figure) return i;
  return -1;
}

// A block troop dies as a whole: only the dying figure stays listed as member 0.
void collapse_block(Troop& t, int& position) {
  const int count = troop_figure_count(t);
  for (int i = 0; i < count; ++i) {
    const int m = troop_member(t, i);
    if (i != position && m >= 1 && m < kFigureSlots && figures[m]) leave_any_cell(m);
  }
  if (position != 0) {
    const uint16_t first = t.figureList[0];
    t.figureList[0] = t.figureList[position].get();
    t.figureList[position] = first;
    position = 0;
  }
  t.figureCount = 1;
}

void leave_group(int troop) {
  const Troop& t = *troops[troop];
  if (t.groupLink == 0) return;
  if ((t.groupLink >> 16) == troop)
    troopsHooks.dissolveBattleGroup(troop);
  else
    troopsHooks.leaveBattleGroup(troop);
}

// Takes the member out of the living ones: those after it move up and it goes right behind them.
void list_as_dead(Troop& t, int position) {
  const int count = troop_figure_count(t);
  const uint16_t dead = t.figureList[position];
  for (int i = position; i + 1 < count; ++i) t.figureList[i] = t.figureList[i + 1].get();
  t.figureList[count - 1] = dead;
  t.figureCount = static_cast<uint8_t>(count - 1);
}

// `decider` is the actor whose copy decides the kill (see actor_applies_here); usually the killer.
int kill(int killer, int figure, int direction, bool remote, int decider) {
  if (figure < 1 || figure > kLastFigure || !figures[figure]) return 0;
  const int troop = figures[figure]->troop;
  if (troop < 0 || troop >= kRegimentSlots || !troops[troop] || troops[troop]->figureCount == 0) return 0;
  if (!remote) {
    if (!actor_applies_here(decider)) return 0;
    if (troopsHooks.multiplayerOn()) {
      // The deciding copy chooses the fall direction, so every copy lays the body down alike.
      if (direction < 0 || direction > 5) direction = rnd() % 6;
      send_del_base(killer, figure, direction);
    }
  }
  Troop& t = *troops[troop];
  int position = living_position(t, figure);
  if (position < 0) return 0;
  Figure& f = *figures[figure];

  if (position == 0 && loses_hold_with_leader(t.unitTypeId) && t.side != kSideHostileToAll) {
    t.side = kSideHostileToAll;
    set_troop_state(troop, B_NIX, troop);
  }
  if (t.moveFlags & 1) collapse_block(t, position);
  f.figureFlags = lies_down(troop);
  if (t.subClass != kUnbookedTroop) troopsHooks.countLoss(killer, troop, figure);
  if (t.figureCount == 1 || t.fullStrength == 0) leave_group(troop);
  if (FigureMotion* motion = figureMotions[figure]) std::memset(motion, 0xff, sizeof(FigureMotion));
  list_as_dead(t, position);

  if (t.deathSound == 0)
    troopsHooks.playEventSound(f.col, f.row, f.cell, 8, 0, 19,
                               static_cast<int>(static_cast<unsigned>(killer) << 16) | troop);
  else
    troopsHooks.playEventSound(f.col, f.row, f.cell, 7, troop, t.deathSound, t.soundVariants[2]);
  leave_any_cell(figure);

  const bool hero = f.classLetter == kHeroClassLetter;
  f.animKind = hero ? kHeroFallAnim : kFallAnim;
  f.animFrame = 0;
  f.facing = static_cast<uint8_t>(direction >= 0 && direction <= 5 ? direction : rnd() % 6);
  leave_corpse(figure, hero || is_hero_troop(troop));
  if (t.figureCount == 0) drop_items(troop, f, remote);
  flee_if_morale_fails(troop, killer, 0);
  return 1;
}

}  // namespace

int kill_figure(int killer, int figure, int direction) {
  if (killer < kActorNone) {
    const bool named = killer >= kActorRemote - (kTroopSlots - 1);
    const int booked = named ? kActorRemote - killer : kActorNone;
    return kill(booked, figure, direction, true, booked);
  }
  return kill(killer, figure, direction, false, killer);
}

int kill_figure_booked_to_nobody(int actor, int figure, int direction) {
  return kill(kActorNone, figure, direction, false, actor);
}

int kill_figure_from_peer(int killer, int figure, int direction) {
  const int booked = killer >= 0 ? killer : kActorNone;
  return kill(booked, figure, direction, true, booked);
}
