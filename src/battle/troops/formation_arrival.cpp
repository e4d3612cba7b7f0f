/*
 * Settles what changes in the rest of the game when a troop reaches a cell or stops. The functions
 * take slot numbers, look them up in the shared troop, figure, cell and object tables, and change
 * those entries in place. Objects on a cell are chained through `next`; troops of a group are
 * chained through the low 16 bits of `groupLink`, whose high 16 bits name the leader. Walks along
 * either chain have a step limit, so a looping chain still ends.
 */
#include "battle/troops/formation_arrival.h"

#include <cstdio>

#include "battle/troops/cell_slots.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/hex_cell.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/move_cells.h"
#include "battle/troops/troop_alive.h"

namespace {

constexpr int kGoldSmallAmount = 50;
constexpr int kGoldLargeAmount = 100;
constexpr uint16_t kChainEnd = 255;
constexpr int kLocalController = 1;

void show_found(const Troop& t, int id) {
  char key[16];
  std::snprintf(key, sizeof key, "DING%d", id);
  const char* item = troopsHooks.languageText(key);
  char line[200];
  const char* who = t.text[0] ? t.text : t.name;
  std::snprintf(line, sizeof line, "%.80s: %.80s gefunden", who, item ? item : "");
  troopsHooks.tickerAdd(line, kItemTickerSeconds);
}

// Puts the item into the troop's first free slot; false when every slot is taken.
bool store_item(Troop& t, int id) {
  for (uint8_t& slot : t.items)
    if (slot == 0) {
      // Zero marks a free slot, so the id is stored one higher: item 9 becomes 10. Ids must stay
      // below 255, or the byte would wrap to 0 and read as free.
      slot = static_cast<uint8_t>(id + 1);
      return true;
    }
  return false;
}

void take_item(int troop, Troop& t, int col, int row, int index) {
  const int id = mapObjects[index].graphicId;
  if (id == kGoldSmall || id == kGoldLarge) {
    troopsHooks.addGold(t.owner, id == kGoldSmall ? kGoldSmallAmount : kGoldLargeAmount);
    troopsHooks.sendItemFound(troop, id);
  } else {
    // An earlier item on the same cell may have filled the last slot; this item then stays on the
    // map, because the removal below is not reached.
    if (!store_item(t, id)) return;
    troopsHooks.lootItem(t.owner, id);
    troopsHooks.sendItemFound(troop, id);  // the item's id: the peers store it as id + 1 too
  }
  remove_map_object(col, row, index, kRemoveByIndex);
  if (troopsHooks.refereeItemEvents()) troopsHooks.refereeEvent(kRefereeItemFound, troop, id);
  if (t.controller == kLocalController) show_found(t, id);
}

// A finished site is free for a first troop. A transport takes one more while its carrier exists,
// has `moveFlags` bit 0 clear and has -1 in `transportRef`.
bool transport_free(const MapObject& o) {
  if (o.type == kObjTransportSite) return o.params[0] >= kTransportFinished;
  if (o.type != kObjTransport) return false;
  const Troop* carrier = troop_at(o.extra);
  return carrier && !(carrier->moveFlags & 1) && carrier->transportRef == -1;
}

// A usable transport object on a cell, 0 for none.
int transport_on(HexCell c) {
  const MapCell* cell = map_cell_at(c.col, c.row);
  if (!cell) return 0;
  int guard = map_object_slots();
  for (int o = cell->firstObject; o >= 1 && o < mapObjectCount && guard-- > 0; o = mapObjects[o].next)
    if (transport_free(mapObjects[o])) return o;
  return 0;
}

// Members are tried in order, each from its own cell outwards, and the first hit wins. Two steps
// in one direction k reach the cells in a straight line at distance two.
int transport_near(const Troop& t) {
  for (int i = 0; i < troop_figure_count(t); ++i) {
    const Figure* f = member_figure(t, i);
    if (!f) continue;
    const HexCell at{f->col, f->row};
    if (int o = transport_on(at)) return o;
    for (int k = 0; k < kHexDirections; ++k)
      if (int o = transport_on(hex_neighbour(at, k))) return o;
    for (int k = 0; k < 6; ++k)
      if (int o = transport_on(hex_neighbour(hex_neighbour(at, k), k))) return o;
  }
  return 0;
}

// The leader's own state does not count. The walk ends at an index out of range, a troop without a
// link or a troop without figures.
bool group_still_active(int leader) {
  int next = leader;
  for (int guard = 0; guard < kRegimentSlots && next >= 0 && next < kRegimentSlots; ++guard) {
    const Troop* g = troops[next];
    if (!g || g->groupLink == 0 || g->figureCount == 0) break;
    if (next != leader && g->state != B_NIX) return true;
    next = static_cast<int>(g->groupLink & 0xffff);
  }
  return false;
}

}  // namespace

void pick_up_item(int troop, int cell) {
  Troop* t = troop_at(troop);
  if (!t || !cell_index_ok(cell) || !mapObjects) return;
  if (t->items[0] && t->items[1]) return;
  if (troopsHooks.multiplayerOn() && !troopsHooks.ownsTroop(kLocalController, troop)) return;
  const int col = cell % mapWidth, row = cell / mapWidth;
  int guard = map_object_slots();
  for (int o = mapCells[cell].firstObject; o >= 1 && o != kChainEnd && o < mapObjectCount && guard-- > 0;) {
    // `next` is read first because take_item may remove object o from the chain.
    const int next = mapObjects[o].next;
    if (mapObjects[o].type == kObjItem) take_item(troop, *t, col, row, o);
    o = next;
  }
}

void group_follow_leader(int leader) {
  const Troop* gl = troop_at(leader);
  const Figure* lf = gl ? member_figure(*gl, 0) : nullptr;
  if (!lf || gl->groupLink == 0) return;
  int next = static_cast<int>(gl->groupLink & 0xffff);
  for (int guard = 0; guard < kRegimentSlots && troop_alive(next) && next < kRegimentSlots; ++guard) {
    Troop& t = *troops[next];
    if (t.groupLink == 0) break;
    const int troop = next;
    // The link is followed before the skip below, so a troop with `moveFlags` set is passed over
    // without ending the walk.
    next = static_cast<int>(t.groupLink & 0xffff);
    if (t.moveFlags) continue;
    int col = 0, row = 0, facing = 0;
    group_member_slot(lf->col, lf->row, troop, 0, gl->targetFacing, &col, &row, &facing);
    if (t.state != B_NIX) {
      for (int i = 0; i < troop_figure_count(t); ++i)
        if (Figure* f = member_figure(t, i); f && figureMotions[t.figureList[i]]) {
          FigureMotion& m = *figureMotions[t.figureList[i]];
          m.isLeader = 0;
          m.pathStatus = 0;
          m.speed = 128;
        }
      t.state = B_BEWEGEN;
      t.targetFacing = static_cast<uint8_t>(facing);
      t.targetFormation = t.formation;
    }
    if (member_figure(t, 0) && figureMotions[t.figureList[0]]) {
      figureMotions[t.figureList[0]]->targetCol = static_cast<int16_t>(col);
      figureMotions[t.figureList[0]]->targetRow = static_cast<int16_t>(row);
    }
  }
}

// `areaMask` is only read here, so a second call before the caller stores the new bits books the
// same change again. Going from mask 3 (areas 1 and 2) to mask 6 (areas 2 and 3) adds one to
// counters 2 and 3, then takes one from 1 and 2, which leaves area 2 unchanged.
void count_area_entry(int troop, int figure, int areaBits) {
  const FigureMotion* m = figure_at(figure) ? figureMotions[figure] : nullptr;
  if (!troop_at(troop) || !m) return;
  const unsigned counted = (1u << kCountedAreas) - 1;
  const unsigned before = m->areaMask & counted, after = static_cast<unsigned>(areaBits) & counted;
  if (before == after) return;
  auto book = [troop](unsigned bits, int delta) {
    if (bits == 0) troopsHooks.addAreaCount(troop, 0, delta);
    for (int k = 0; k < kCountedAreas; ++k)
      if (bits & (1u << k)) troopsHooks.addAreaCount(troop, k + 1, delta);
  };
  book(after, +1);
  book(before, -1);
}

bool figure_alone_on_cell(int figure) {
  const Figure* f = figure_at(figure);
  if (!f || !cell_index_ok(f->cell)) return true;
  for (const le16& s : mapCells[f->cell].figureSlots)
    if (s != 0 && s != figure) return false;
  return true;
}

bool board_transport_near(int troop) {
  Troop* t = troop_at(troop);
  if (!t || t->figureCount == 0 || !mapObjects) return false;
  // The search reads the members' cells, so it has to run before leave_cell is called for them.
  const int o = transport_near(*t);
  if (!o) return false;
  MapObject& obj = mapObjects[o];
  if (obj.type == kObjTransportSite) {
    // The first troop to board turns the site into a transport and becomes its carrier. A later
    // troop is entered in the carrier's `transportRef`, after which transport_free refuses the
    // transport.
    obj.type = kObjTransport;
    obj.extra = static_cast<int16_t>(troop);
    t->transportRef = -1;
  } else if (Troop* carrier = troop_at(obj.extra)) {
    carrier->transportRef = troop;
  }
  for (int i = 0; i < troop_figure_count(*t); ++i)
    if (member_figure(*t, i)) leave_cell(t->figureList[i]);
  troopsHooks.commandBarReset();
  t->state = kStateAboardTransport;
  return true;
}

void report_formation_taken(int troop) {
  const Troop* t = troop_at(troop);
  if (!t || !troopsHooks.tutorialGoals()) return;
  if (t->groupLink == 0) {
    if (t->figureCount > 1) troopsHooks.refereeEvent(kRefereeFormation, troop, t->formation);
    return;
  }
  const int leader = static_cast<int>(t->groupLink >> 16 & 0xffff);
  // A group is reported through its leader alone, and only when group_still_active finds no other
  // troop active.
  if (leader == troop && !group_still_active(troop))
    troopsHooks.refereeEvent(kRefereeFormation, troop, t->groupFormation);
}
