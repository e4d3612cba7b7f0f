/*
 * Turns the armed order kind into work for the selected troops. carry_out_order picks a handler by
 * kind; the handler checks the clicked cell or troop, then acts directly or queues microcode.
 * Input comes from shared words: the pressed cell (orderTargetCol, orderTargetRow), the cell under
 * the pointer (hoverCol, hoverRow), the selected and target troops and, for build orders, the
 * order preview. A finished order ends in commandBar.Reset; a handler that returns before it
 * leaves the order armed for another click.
 */
#include "ui/battle/window_orders.h"

#include <cstdlib>
#include <vector>

#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/microcode_run.h"
#include "battle/control/player_table.h"
#include "battle/control/troop_orders.h"
#include "battle/troops/ability_use.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/formation.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/move_order_kind.h"
#include "battle/troops/path_search.h"
#include "battle/troops/ranged_handlers.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "core/event_sound.h"
#include "core/startup_globals.h"
#include "platform/sys/thread.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/minimap_pointer.h"
#include "ui/battle/order_microcode.h"
#include "ui/battle/window_words.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/order_preview.h"
#include "view/view_inputs.h"

namespace {

constexpr int kEventOrder = 8;
constexpr int kEventOrderAtTroop = 9;
constexpr int kFightAtRange = 4;
constexpr int kPathLimit = 512;
constexpr int kWallSite = 26;
constexpr int kWallSiteExtra = 50;
constexpr int kBurnable = 0x6000;
constexpr int kPriorityNormal = 0;
constexpr int kPriorityBelowNormal = -1;

// The default -1, -1 stands for no cell; leader_cell returns it when the troop does not exist.
struct Cell {
  int col = -1, row = -1;
};

Cell leader_cell(int troop) {
  Cell c;
  if (const Troop* t = troop_at(troop)) figure_cell(troop, troop_member(*t, 0), &c.col, &c.row);
  return c;
}

bool on_map(int col, int row) { return map_cell_at(col, row) != nullptr; }

// Length of the troop's microcode, from the low 16 bits of the size word; the troop must exist.
int used_bytes(int troop) {
  return static_cast<int>(static_cast<uint32_t>(troops[troop]->eventCodeSize.get()) & 0xffff);
}

void set_control_priority(int priority) {
  if (plat::Thread* control = threadHandles[SLOT_CONTROL].load()) plat::thread_set_priority(control, priority);
}

// One troop's move inside a move order: the busy bit keeps the path worker waiting while
// order_move plans; a troop now attacking with a ranged weapon at least as good as its melee
// fights at range.
int move_one(int troop, int col, int row, int facing, int cursor) {
  // The bit is still set on return: order_move_or_run clears it once, after the last troop, so the
  // path worker keeps waiting between the moves of a selection.
  controlFlags |= CF_BUSY;
  set_control_priority(kPriorityNormal);
  const int result = order_move(col, row, facing, troop, cursor);
  // order_move works on the copy from battle_order_input, so its changes reach the shared words
  // only here.
  store_battle_order_input();
  if (processorCount == 1) set_control_priority(kPriorityBelowNormal);
  if (Troop* t = troop_at(troop); t && t->state == B_ATTACK && t->rangedKind != 0 && t->melee <= t->shortRangedValue)
    t->fightMode = kFightAtRange;
  return result;
}

// The selection's troops with their shares of the clicked cell (after TestSelection(-1)).
struct GroupTarget {
  int troop, col, row;
};
std::vector<GroupTarget> group_targets() {
  std::vector<GroupTarget> out;
  commandBar.TestSelection(-1);
  int col = 0, row = 0;
  for (int t; out.size() < static_cast<size_t>(kMaxSelection) && (t = commandBar.NextGroupMoveTarget(&col, &row)) >= 0;)
    out.push_back({t, col, row});
  return out;
}

// A result below -1 counts as a group, -1 or above as a single troop.
bool several_selected() { return commandBar.TestSelection(-2) < -1; }

void add_waypoint(bool run, Cell release) {
  const int selected = selectedTroop.load();
  if (!troop_alive(selected)) {
    commandBar.Reset();
    return;
  }
  const int leader = group_leader_of(selected);
  const int receiver = leader >= 0 ? leader : selected;
  // The shown troop's list grows with each waypoint; any other receiver has its old orders cleared
  // before the append.
  if (receiver != commandBar.GetShownTroop()) clear_troop_microcode(receiver);
  if (run) {
    // The sign marks a run: cell (12, 7) is stored as (-13, -8). The extra -1 makes column or row
    // 0 negative too.
    append_troop_microcode(receiver, MC_GO_TO, 5, {-1 - release.col, -1 - release.row});
  } else {
    append_troop_microcode(receiver, MC_GO_TO, 5, {release.col, release.row});
  }
}

void order_move_or_run(bool run) {
  Cell target{orderTargetCol, orderTargetRow}, release{hoverCol, hoverRow};
  // On the minimap press and release become one cell, so a drag there sets no facing.
  if (Cell m; minimap_cell_at_pointer(&m.col, &m.row)) target = release = m;
  const bool turned = std::abs(target.col - release.col) >= 1 || std::abs(target.row - release.row) >= 1;
  // A drag sets the facing: pressed at (10, 10) and released at (12, 10), the troop goes to (10,
  // 10) and faces towards (12, 10). Without a drag the facing is -1.
  const int facing = turned ? direction_from_vector(target.col, target.row, release.col, release.row) : -1;
  if (ctrlDown.load()) {
    // Returns without a Reset of its own, so a living troop's move order stays armed for the next
    // waypoint.
    add_waypoint(run, release);
    return;
  }
  // Read before any move, because store_battle_order_input may overwrite targetTroop.
  const int cursor = targetTroop.load();
  const int event = cursor >= 0 ? kEventOrderAtTroop : kEventOrder;
  if (several_selected()) {
    // A minimap cell has to replace the pressed one in the shared words before group_targets deals
    // out the shares.
    orderTargetCol = target.col;
    orderTargetRow = target.row;
    const std::vector<GroupTarget> list = group_targets();
    int sum = 0;
    for (const GroupTarget& g : list) {
      selectedTroop = g.troop;
      sum += move_one(g.troop, g.col, g.row, facing, cursor);
    }
    // One sound answers for the whole group, spoken by its first troop.
    if (sum != 0 && !list.empty()) acknowledge_order(list.front().troop, event, cursor);
  } else if (move_one(selectedTroop.load(), target.col, target.row, facing, cursor) != 0) {
    acknowledge_order(activeTroop.load(), event, cursor);
  }
  controlFlags &= ~CF_BUSY;
  commandBar.Reset();
}

// Figures go one at a time from the giver to the taker: each moved figure swaps places in the lists
// with the taker's first unused entry, and both troops re-form in place.
void merge_regiments(int taker, int giver) {
  Troop& to = *troops[taker];
  Troop& from = *troops[giver];
  // The taker fills up to its full strength or the list size, whichever is smaller. With 8 figures
  // and room for 10, it takes two from a giver of 5, which keeps three.
  const int room = std::min<int>(to.fullStrength, kMaxTroopFigures);
  while (from.figureCount > 0 && to.figureCount < room) {
    const int last = --from.figureCount;
    const int slot = to.figureCount++;
    const uint16_t moved = from.figureList[last].get();
    const uint16_t back = to.figureList[slot].get();
    // Swapping rather than copying keeps both numbers in the lists exactly once; the owner fields
    // below must follow the swap.
    to.figureList[slot] = moved;
    from.figureList[last] = back;
    if (Figure* f = figure_at(moved)) f->troop = static_cast<int16_t>(taker);
    if (Figure* f = figure_at(back)) f->troop = static_cast<int16_t>(giver);
  }
  set_formation(taker, to.formation, to.facing, -1, -1, 0);
  if (from.figureCount > 0) {
    set_formation(giver, from.formation, from.facing, -1, -1, 0);
  } else {
    referee.CountLoss(giver, giver, troop_member(from, 0));
  }
}

// Joins the selected troop with the clicked one in one of three ways: two heroes share orders, two
// understrength troops of one kind merge, and other pairs go to a battle group. A dead troop, the
// same troop twice, different sides or a hero with a non-hero returns early and leaves the order
// armed.
void order_join() {
  const int cursor = targetTroop.load(), selected = selectedTroop.load();
  if (!troop_alive(cursor) || !troop_alive(selected) || cursor == selected) return;
  Troop& s = *troops[selected];
  Troop& c = *troops[cursor];
  if (s.side != c.side) return;
  const int active = activeTroop.load();
  if (is_hero_troop(selected) || is_hero_troop(cursor)) {
    if (!is_hero_troop(selected) || !is_hero_troop(cursor)) return;
    // The clicked hero's orders win when both have some; the selected hero's are passed on only to
    // a clicked hero with none.
    if (used_bytes(cursor) == 0 && used_bytes(selected) != 0) {
      clear_troop_microcode(cursor);
      copy_troop_microcode(cursor, selected);
    } else if (used_bytes(cursor) != 0) {
      clear_troop_microcode(selected);
      copy_troop_microcode(selected, cursor);
    }
    acknowledge_order(active, kEventOrder, cursor);
  } else if (s.unitKind == c.unitKind && s.figureCount < s.fullStrength && c.figureCount < c.fullStrength) {
    // Figures flow from the clicked troop into the selected one.
    merge_regiments(selected, cursor);
    acknowledge_order(active, kEventOrder, cursor);
  } else {
    // A negative result gives no leader to take the formation from; the sound and the clearing of
    // the selected troop's orders follow either way.
    if (const int leader = join_battle_group(selected, cursor); leader >= 0)
      set_group_formation(selected, troops[leader]->groupFormation);
    acknowledge_order(active, kEventOrder, cursor);
    clear_troop_microcode(selected);
  }
  commandBar.Reset();
}

// In a selection each troop gets the same target and hover cell; the shares worked out by
// group_targets are not used.
void order_shot() {
  const int selected = selectedTroop.load(), cursor = targetTroop.load();
  if (!troop_alive(selected) || selected == cursor) return;
  clear_troop_microcode(selected);
  if (several_selected()) {
    for (const GroupTarget& g : group_targets()) order_group_ranged_attack(g.troop, cursor, hoverCol, hoverRow);
  } else {
    order_group_ranged_attack(selected, cursor, hoverCol, hoverRow);
  }
  acknowledge_order(activeTroop.load(), kEventOrder, cursor);
  commandBar.Reset();
}

// A negative targetTroopIndex means a cast at a cell and leaves spellTarget as it was. The target
// fields are filled before use_ability, which is handed only the number and the troop.
void cast_at(int troop, int number, int targetTroopIndex) {
  Troop& t = *troops[troop];
  clear_troop_microcode(troop);
  push_order_history(troop);
  if (targetTroopIndex >= 0) t.spellTarget = static_cast<int16_t>(targetTroopIndex);
  t.attackCol = static_cast<int16_t>(hoverCol);
  t.attackRow = static_cast<int16_t>(hoverRow);
  use_ability(number, troop);
}

// Kinds 5 (a hostile troop), 27 (a troop that is not hostile) and 25 (a cell). Out of range the
// order stays armed; only kind 5 has already spoken.
void order_ability(int kind) {
  const int selected = selectedTroop.load(), cursor = targetTroop.load(), active = activeTroop.load();
  if (!troop_alive(selected)) return;
  // The bits above the lowest four hold the ability number plus one: 0x30 gives 3 - 1 = 2.
  const int number = (troops[selected]->attackFlags >> 4) - 1;
  const Cell from = leader_cell(selected);
  const bool inRange = cell_distance(hoverCol, hoverRow, from.col, from.row) <= orderRange.load();
  if (kind == ORDER_ABILITY || kind == kOrderAbilityFriend) {
    if (!troop_alive(cursor) || cursor == selected) return;
    // One comparison serves both kinds: ORDER_ABILITY turns away a troop that is not hostile to
    // player 0, the friend kind a hostile one.
    if (playerTable.IsHostileToPlayer(0, cursor) != (kind == ORDER_ABILITY)) return;
    if (kind == ORDER_ABILITY) acknowledge_order(active, kEventOrder, cursor);
    if (!inRange) return;
    if (kind == kOrderAbilityFriend) acknowledge_order(active, kEventOrder, cursor);
    cast_at(selected, number, cursor);
    // The friend kind was armed on entry, so finding the cell kind now means that the cast armed a
    // second step. Skipping Reset keeps it armed.
    if (kind == kOrderAbilityFriend && pendingOrderKind.load() == kOrderAbilityCell) {
      commandBar.SetTroop(-1);
      return;
    }
    shiftDown = 0;
    commandBar.Reset();
    return;
  }
  if (!inRange) return;
  acknowledge_order(active, kEventOrder, cursor);
  shiftDown = 0;
  // For a cell the Reset comes before the cast, so an order armed by the cast is not wiped here.
  commandBar.Reset();
  cast_at(selected, number, -1);
}

// A figure takes part when its roll is a multiple of four. It then looks two to four steps along a
// direction shared by the whole troop and burns the cell there if it is on the map and has a
// burnable bit. The order is used up even when nothing burns.
void order_fire() {
  const int selected = selectedTroop.load();
  if (troop_alive(selected)) {
    const Troop& t = *troops[selected];
    const Cell from = leader_cell(selected);
    int dir = direction_from_vector(from.col, from.row, hoverCol, hoverRow);
    if (dir < 0 || dir > 5) dir = t.facing % 6;
    for (int i = 0; i < t.figureCount; ++i) {
      const Figure* f = member_figure(t, i);
      if (f == nullptr || battle_die() % 4 != 0) continue;
      int col = f->col, row = f->row;
      for (int steps = 2 + battle_die() % 3; steps > 0; --steps) {
        // The offset of a direction differs between odd and even rows, so it is looked up again at
        // each step.
        const HexStep& s = hexNeighbours[row & 1][dir];
        col += s.dx;
        row += s.dy;
      }
      if (!on_map(col, row) || !cellAreas) continue;
      if (cellAreas[static_cast<long>(row) * mapWidth + col].areaBits & kBurnable)
        make_burn_mark(selected, col, row, 1 + battle_die() % 3, 0, 0);
    }
  }
  commandBar.Reset();
}

// Only appends, so a caller that wants to replace old orders clears them first. The length is one
// plus two for each operand: five operands make 11, four make 9.
void start_work(int troop, int opcode, int length, std::initializer_list<int32_t> operands, bool run) {
  set_troop_state(troop, B_NIX, troop);
  append_troop_microcode(troop, opcode, length, operands);
  acknowledge_order(activeTroop.load(), kEventOrder, targetTroop.load());
  if (run) run_microcode(troop, passTicks.load());
}

// The leader's path length to a cell, -1 when no path is found.
int path_length(int troop, Cell from, int col, int row) {
  const Troop* t = troop_at(troop);
  const int leader = t ? troop_member(*t, 0) : 0;
  if (find_figure_path(from.col, from.row, col, row, troop, 0, kPathLimit) <= 0) return -1;
  // The length is left in the leader's motion record, so it is read straight after the search.
  // Slot 0 also stands for a missing troop and gives -1.
  const FigureMotion* m = leader >= 1 && leader < kFigureSlots ? figureMotions[leader] : nullptr;
  return m && m->pathStatus != kPathNone ? m->pathStatus : -1;
}

void order_bridge(int troop) {
  if (orderPreviewResult.load() < 0 || orderPreviewResult.load() > 11) return;
  const Cell from = leader_cell(troop);
  const int nearLength = path_length(troop, from, bridgeEnd1.col, bridgeEnd1.row);
  const int farLength = path_length(troop, from, bridgeEnd2.col, bridgeEnd2.row);
  int length = nearLength;
  // The second end wins only when strictly shorter or when the first has no path: 14 against 9
  // takes the second, 9 against 9 the first. Its anchor and preview result then replace the ones
  // that the microcode is built from.
  if (farLength >= 0 && (nearLength < 0 || farLength < nearLength)) {
    orderPreviewCell.set(bridgeAnchor2.col, bridgeAnchor2.row);
    orderPreviewResult = orderPreviewFlag.load();
    length = farLength;
  }
  // With no path to either end the old orders are kept and the order stays armed.
  if (length < 0) return;
  clear_troop_microcode(troop);
  start_work(troop, MC_CROSSING, 11, {1, orderPreviewCell.col, orderPreviewCell.row, orderPreviewResult.load(), troop},
             true);
  commandBar.Reset();
}

void order_ferry_site(int troop) {
  if (orderPreviewResult.load() < 0 || orderPreviewResult.load() > 11) return;
  clear_troop_microcode(troop);
  // The first operand tells the two crossings apart: 1 for a bridge, 2 for a ferry site.
  start_work(troop, MC_CROSSING, 11, {2, orderPreviewCell.col, orderPreviewCell.row, orderPreviewResult.load(), troop},
             true);
  commandBar.Reset();
}

// Wall sites: kind 18 stays armed for further cells, 19 ends after one click.
void order_wall(int troop, int kind) {
  const int col = hoverCol, row = hoverRow;
  const Cell from = leader_cell(activeTroop.load());
  orderPreviewCell.set(col, row);
  bridgeAnchor2.set(from.col, from.row);
  // The path search stands last, so it runs only for a map cell with a positive preview and no
  // wall site yet.
  if (orderPreviewResult.load() > 0 && on_map(col, row) && find_map_object(kWallSite, col, row) < 1 &&
      find_figure_path(from.col, from.row, col, row, activeTroop.load(), 0, kPathLimit) > 0) {
    set_troop_state(troop, B_NIX, troop);
    // The shown troop keeps its list, so further clicks queue more wall cells behind the earlier
    // ones.
    if (troop != commandBar.GetShownTroop()) clear_troop_microcode(troop);
    create_map_object(kWallSite, 0, 0, 0, 0, 0, col, row, kWallSiteExtra);
    append_troop_microcode(troop, MC_WALL, 13, {4, col, row, from.col, from.row, troop});
    acknowledge_order(activeTroop.load(), kEventOrder, targetTroop.load());
  }
  // The single-site kind ends even when the cell was refused.
  if (kind == kOrderWallOnce) commandBar.Reset();
}

void order_tower(int troop) {
  clear_troop_microcode(troop);
  start_work(troop, MC_TOWER, 9, {10 + battle_die() % 2, hoverCol, hoverRow, troop}, true);
  commandBar.Reset();
}

// Of the kinds that carry_out_order lets through to here, only 29 takes the default.
int build_site_kind(int kind) {
  switch (kind) {
    case 21: return 7;
    case 22: return 13;
    case 24: return 12;
    default: return 14;
  }
}

void order_build_site(int troop, int kind) {
  // Only a preview of exactly 1 is accepted; otherwise the order stays armed.
  if (orderPreviewResult.load() != 1) return;
  const Cell from = leader_cell(activeTroop.load());
  orderPreviewCell.set(hoverCol, hoverRow);
  bridgeAnchor2.set(from.col, from.row);
  if (troop != commandBar.GetShownTroop()) clear_troop_microcode(troop);
  start_work(troop, MC_BUILD_SITE, 13, {build_site_kind(kind), hoverCol, hoverRow, from.col, from.row, troop}, true);
  commandBar.Reset();
}

void order_hero_build(int kind) {
  const int troop = selectedTroop.load();
  if (!troop_alive(troop)) return;
  switch (kind) {
    case kOrderBridge: order_bridge(troop); break;
    case kOrderFerrySite: order_ferry_site(troop); break;
    case kOrderWall:
    case kOrderWallOnce: order_wall(troop, kind); break;
    case kOrderTower: order_tower(troop); break;
    default: order_build_site(troop, kind); break;
  }
}

}  // namespace

void acknowledge_order(int troop, int event, int cursor) {
  // Troop in the low half, cursor in the high half: troop 5 and cursor 3 give 0x00030005, and
  // cursor -1 fills the high half with ones.
  const int32_t value = (troop & 0xffff) | static_cast<int32_t>(static_cast<uint32_t>(cursor) << 16);
  play_event_sound(viewScroll[0] / kCellPixelWidth + 5, viewScroll[1] / kRowPixelHeight + 4, 0, EVENT_SOUND_SPEECH,
                   troop, event, value);
}

void carry_out_order() {
  // Read once, because a handler can change pendingOrderKind while it runs.
  const int kind = pendingOrderKind.load();
  switch (kind) {
    case ORDER_MOVE: order_move_or_run(false); break;
    case ORDER_RUN: order_move_or_run(true); break;
    case ORDER_MERGE: order_join(); break;
    case ORDER_RANGED: order_shot(); break;
    case ORDER_ABILITY:
    case kOrderAbilityCell:
    case kOrderAbilityFriend: order_ability(kind); break;
    case ORDER_LAY_FIRE: order_fire(); break;
    case kOrderBridge:
    case kOrderWall:
    case kOrderWallOnce:
    case kOrderTower:
    case 21:
    case 22:
    case kOrderFerrySite:
    case 24:
    case 29: order_hero_build(kind); break;
    default: break;  // 3 (group) and others: nothing here
  }
}
