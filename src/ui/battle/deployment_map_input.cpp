// The deployment screen's map and lists: choosing the current troop, picking troops and groups up
// from the lists or the map, carrying them and dropping them on the deployment area, founding and
// breaking up battle groups, scrolling the lists and the map, the panels' corner switches and the
// figure-set switch. The first case that applies to an event is taken.
#include <algorithm>
#include <cstdint>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/player_table.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/figure_set.h"
#include "battle/troops/formation_offsets.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/shift_figures.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_placement.h"
#include "battle/troops/troop_tables.h"
#include "ui/battle/deployment_draw.h"
#include "ui/battle/deployment_input.h"
#include "ui/battle/deployment_input_steps.h"
#include "ui/battle/hooks.h"

namespace {

// The referee is asked about player 0, while ownership and the multiplayer test go by controller
// numbers, where the local side is 1. The two are not interchangeable.
constexpr int kLocalPlayer = 0;
constexpr int kLocalController = 1;
constexpr int kLastOwnController = 4;
constexpr int32_t kGroupEntryBit = INT32_MIN;  // carriedEntry: a row of the group list

// Paints the picture of the carried list entry (as in carriedEntry) into the screen's drag surface.
void paint_carried_entry(CDeploymentScreen& screen, int32_t entry) {
  paint_drag_picture(screen.dragSurface, (entry & kGroupEntryBit) != 0, entry & ~kGroupEntryBit);
}
constexpr uint8_t kOffMapBit = 1;
constexpr uint8_t kSecondSetMark = 8;
constexpr int kListFormation = 1;  // the shape of a listed troop without formation bits
constexpr int32_t kTroopRowHeight = 66, kGroupRowHeight = 82, kListTop = 22;
// With more than kScrollTrackRows troops the list is always taller than kTroopListShown, so the
// scroll range is positive: 11 rows make 11 * 66 - 722 = 4, whereas 10 rows would make -62.
constexpr int32_t kScrollTrackTop = 27, kScrollTrackHeight = 697, kTroopListShown = 722, kScrollTrackRows = 10;
constexpr int32_t kEdgeBand = 14;

struct Cell {
  int col = 0, row = 0;
};

// The top edge is exclusive, unlike the left one: a pointer at y == top is outside, one at x ==
// left is inside.
bool in_map(const DeployEvent& e) {
  return e.x >= kDeployMapArea.left && e.x < kDeployMapArea.right && e.y > kDeployMapArea.top &&
         e.y < kDeployMapArea.bottom;
}

bool shows_cells() { return deployMapKind == DEPLOY_MAP_OVERVIEW || deployMapKind == DEPLOY_MAP_BATTLE_VIEW; }

// Turns a pointer position into a map cell, taking the scroll position in deployView into account.
// Callers check in_map first, because a pointer outside the map would still give some border cell.
Cell cell_under_pointer(const DeployEvent& e) {
  Cell c;
  const DeployRect& v = deployView;
  if (deployMapKind == DEPLOY_MAP_BATTLE_VIEW) {
    const int32_t shift = (v.top + e.y + 336) % 2 == 0 ? 42 : 21;
    c.col = (v.left + e.x - 14 - shift) / 42 - 7;
    c.row = (v.top + e.y + 370) / 34 - 8;
  } else {
    // Cells are 8 x 7 pixels here. With the view at 0, 0, a pointer 20 pixels right of and 11
    // below the area's corner gives column (20 + 4) / 8 = 3 and row (11 + 10) / 7 = 3.
    c.col = (e.x - kDeployMapArea.left + 4 + v.left) / 8;
    c.row = (e.y - kDeployMapArea.top + 10 + v.top) / 7;
  }
  // The results index the cell tables, so they are held inside the map. The inner max keeps the
  // upper bound from falling below 0 on an empty map, which std::clamp does not allow.
  c.col = std::clamp(c.col, 0, std::max(mapWidth - 1, 0));
  c.row = std::clamp(c.row, 0, std::max(mapHeight - 1, 0));
  return c;
}

bool owns(int troop) { return playerTable.OwnsTroopById(kLocalController, troop); }

// Without the visibility map or the cells nothing counts as seen. The map is stored row by row, so
// at width 100 the cell in column 5, row 2 is entry 205.
bool seen(const Cell& c) {
  return visibilityMaps[0] != nullptr && mapCells != nullptr && visibilityMaps[0][c.row * mapWidth + c.col] != 0;
}

// A full list stays as it is: the value is not stored and count does not grow.
void append(int32_t* list, int32_t& count, int32_t value) {
  if (count < kDeployListSize) list[count++] = value;
}

// Closes the gap and keeps the order: {5, 7, 9} without row 1 becomes {5, 9, -1} with count 2.
// Later rows move up by one, so row numbers taken before the call no longer fit them. A row out of
// range changes nothing.
void remove_row(int32_t* list, int32_t& count, int32_t row) {
  if (row < 0 || row >= count) return;
  std::copy(list + row + 1, list + count, list + row);
  list[--count] = -1;
}

// One number names both the list and the row: row 3 of the group list is kGroupEntryBit | 3, row 3
// of the troop list is plain 3.
bool carrying_group() { return (carriedEntry & kGroupEntryBit) != 0; }
int32_t carried_row() { return carriedEntry & ~kGroupEntryBit; }

// The carried row is checked against the list its bit names, since the two lists have separate
// counts. This must hold before the row is used as an index.
bool carried_row_valid(const CDeploymentScreen& s) {
  const int32_t row = carried_row();
  return carrying_group() ? row >= 0 && row < s.groupCount : row >= 0 && row < s.troopCount;
}

// Takes a troop off the map and goes straight over to carrying it as a list entry, so that later
// events treat it just like one picked up in a list. The caller has checked that the troop exists
// and is ours.
void pick_up_from_map(DeployEvent& e, int troop, const Cell& c) {
  CDeploymentScreen& s = e.screen;
  WorldLockGuard lock(worldLock);
  const Troop& t = *troops[troop];
  // Sent only for troops of controllers 1 to 4, and before the removal from the map.
  if (troopsHooks.multiplayerOn() && t.controller >= kLocalController && t.controller <= kLastOwnController)
    troopsHooks.sendUnitPlaceUnitTo(troop, c.col, c.row, 1);
  // A negative result means that nothing was taken off, so no list row may be added and no drag
  // begun. For a group, this result is the troop entered in the group list, which need not be the
  // one clicked.
  const int first = remove_troop_from_map(troop);
  if (first < 0) return;
  if (t.groupLink.get() == 0) {
    append(s.troopList, s.troopCount, troop);
    // The new entry is the last row, and that row becomes the carried one.
    s.troopRow = carriedEntry = s.troopCount - 1;
  } else {
    append(s.groupList, s.groupCount, first);
    s.groupRow = s.groupCount - 1;
    carriedEntry = s.groupRow | kGroupEntryBit;
  }
  s.currentTroop = -1;
  paint_carried_entry(s, carriedEntry);
  dragMode = DRAG_LIST_ENTRY;
  e.redraw |= 0x1D;
}

// Tries the cell first and commits afterwards. On every refusal the troop keeps its row in the
// list and can be carried out again.
bool drop_troop(CDeploymentScreen& s, int32_t row, const Cell& c) {
  const int troop = s.troopList[row];
  if (troop_at(troop) == nullptr) return false;
  WorldLockGuard lock(worldLock);
  if (!shift_troop_to(troop, c.col, c.row)) return false;
  // The area test comes after the shift to the new cell, and a refusal then shifts the figures
  // with offsets 0, 0. The referee counts the troop only once both tests have passed.
  if (!troop_fits_deploy_area(troop, c.col, c.row) || !referee.CanDeploy(troop, kLocalPlayer)) {
    shift_troop_figures(troop, 0, 0);
    return false;
  }
  referee.CountDeployed(troop, kLocalPlayer);
  place_troop_at(troop, c.col, c.row);
  // Clears only the off-map bit and leaves the other flags: 0x0B becomes 0x0A.
  troops[troop]->mapFlags &= static_cast<uint8_t>(~kOffMapBit);
  remove_row(s.troopList, s.troopCount, row);
  return true;
}

// Places every member around the cell when all of them fit; none otherwise.
bool drop_group(CDeploymentScreen& s, int32_t row, const Cell& c) {
  // Set before the checks, so the row is marked even when the drop is refused.
  s.groupRow = row;
  const int leader = s.groupList[row];
  const Troop* lead = troop_at(leader);
  if (lead == nullptr || lead->groupLink.get() == 0) return false;
  WorldLockGuard lock(worldLock);
  static int members[kDeployListSize];
  const int count = group_members(leader, members);
  if (count == 0) return false;
  // Gives the member the drop facing and works out its cell around c from that. The facing handed
  // back by group_member_slot is not used.
  auto slot_of = [&](int member, Cell* out) {
    Troop& t = *troops[member];
    t.facing = static_cast<uint8_t>(dropFacing);
    int facing = 0;
    group_member_slot(c.col, c.row, member, 0, t.facing, &out->col, &out->row, &facing);
  };
  // The trial pass stops at the first member that does not fit. If the second of three fails, the
  // third is not tried, but all three go through the reset below.
  bool fits = true;
  for (int m = 0; m < count && fits; ++m) {
    Cell at;
    slot_of(members[m], &at);
    fits = shift_troop_to(members[m], at.col, at.row) && troop_fits_deploy_area(members[m], at.col, at.row) &&
           referee.CanDeploy(members[m], kLocalPlayer);
  }
  if (!fits) {
    for (int m = 0; m < count; ++m) shift_troop_figures(members[m], 0, 0);
    return false;
  }
  // Counting and placing wait until the whole group has passed, so a refusal never leaves half of
  // it on the map. The trial pass kept no cells, hence the second call of slot_of.
  for (int m = 0; m < count; ++m) {
    Cell at;
    slot_of(members[m], &at);
    referee.CountDeployed(members[m], kLocalPlayer);
    place_troop_at(members[m], at.col, at.row);
    troops[members[m]]->mapFlags &= static_cast<uint8_t>(~kOffMapBit);
  }
  remove_row(s.groupList, s.groupCount, row);
  return true;
}

// A group carried onto the troop list: its members become single troops.
void break_up_group(CDeploymentScreen& s) {
  const int32_t row = carried_row();
  if (row < 0 || row >= s.groupCount) return;
  const int leader = s.groupList[row];
  WorldLockGuard lock(worldLock);
  static int members[kDeployListSize];
  // The members must be collected before dissolve_battle_group, while the group still exists.
  int count = group_members(leader, members);
  // If no members are found, the row's own troop goes back to the troop list. Otherwise removing
  // the row would drop it from both lists.
  if (count == 0 && troop_at(leader) != nullptr) members[count++] = leader;
  for (int m = 0; m < count; ++m) append(s.troopList, s.troopCount, members[m]);
  dissolve_battle_group(leader);
  remove_row(s.groupList, s.groupCount, row);
  s.currentTroop = s.groupRow = -1;
}

// A troop carried onto the group list: it joins the group of the row, or a hero founds one on an
// empty row.
void drop_on_group_list(CDeploymentScreen& s, int32_t row) {
  const int32_t troopRow = carried_row();
  if (troopRow < 0 || troopRow >= s.troopCount) return;
  const int troop = s.troopList[troopRow];
  // A row outside the list counts as the empty row; group_list passes -1 for it. The new row's
  // number is the count before the append: with two groups listed, the hero goes to row 2.
  if (row < 0 || row >= s.groupCount) {
    if (!is_hero_troop(troop)) return;
    row = s.groupCount;
    append(s.groupList, s.groupCount, troop);
    remove_row(s.troopList, s.troopCount, troopRow);
  } else {
    WorldLockGuard lock(worldLock);
    // Joining may return a different leader, so the row is rewritten with the result. A negative
    // result or a troop still without a group link means it did not join, and it stays in the
    // troop list.
    const int leader = join_battle_group(troop, s.groupList[row]);
    if (leader < 0 || troops[troop]->groupLink.get() == 0) return;
    s.groupList[row] = leader;
    remove_row(s.troopList, s.troopCount, troopRow);
  }
  s.groupRow = row;
  s.currentTroop = s.groupList[row];
}

// The figure set of the current troop, when it has a second one, stands in no group and is ours.
void switch_current_figure_set(DeployEvent& e) {
  const int troop = e.screen.currentTroop;
  const Troop* t = troop_at(troop);
  if (t == nullptr || t->groupLink.get() != 0 || !owns(troop)) return;
  // The mark for a second set is read from the troop's first figure alone.
  const HeroFigure* first = hero_figure(t->figureList[0]);
  if (first == nullptr || (first->base.figureMarks & kSecondSetMark) == 0) return;
  // A toggle: a troop already in the second-set group class goes back to set 0, any other goes to
  // 1. The same value is sent to the other players and used here.
  const int on = t->groupClass == kSecondSetGroupClass ? 0 : 1;
  if (troopsHooks.multiplayerOn()) battleUiHooks.sendSwitchFigureSet(troop, on);
  switch_figure_set(troop, on);
  e.redraw |= 0x1D;
}

// Case 7: the troop list.
void troop_list(DeployEvent& e) {
  CDeploymentScreen& s = e.screen;
  // With no scrolling, y = 100 gives (100 - 22) / 66 = row 1. Division rounds towards zero, so y =
  // 10 would also give row 0; that is why onRow tests kListTop separately.
  const int32_t row = (s.panelScroll[0] + e.y - kListTop) / kTroopRowHeight;
  const bool onRow = e.y >= kListTop && row >= 0 && row < s.troopCount;
  const int troop = onRow ? s.troopList[row] : -1;
  // Only the row that is already current can be picked up, so a troop is first selected by the
  // press case below and then dragged. The referee must also still allow it.
  if (e.left && dragMode == DRAG_NOTHING && onRow && troop == s.currentTroop && troop_at(troop) != nullptr &&
      referee.CanDeploy(troop, kLocalPlayer)) {
    carriedEntry = s.troopRow = row;
    s.groupRow = -1;
    paint_carried_entry(s, carriedEntry);
    dragMode = DRAG_LIST_ENTRY;
    WorldLockGuard lock(worldLock);
    Troop& t = *troops[troop];
    // The remainder keeps the facing within 0 to 5, so a dropFacing of 8 becomes 2. The formation
    // is then laid out anew for that facing.
    t.facing = static_cast<uint8_t>(dropFacing % 6);
    lay_out_formation(troop, lowest_formation(troop, kListFormation), t.facing);
    e.redraw |= 0x0F;
  } else if (e.right && dragMode == DRAG_NOTHING && e.dy != 0) {
    s.panelScroll[0] -= e.dy;
    e.redraw |= REDRAW_TROOP_LIST;
  } else if (e.pressed && dragMode == DRAG_NOTHING && onRow) {
    clear_rows(s);
    s.currentTroop = troop;
    e.redraw |= 0x0D;
  } else if (e.released && dragMode == DRAG_LIST_ENTRY) {
    // A troop let go over its own list simply stays in its row; only a carried group changes
    // anything here.
    if (carrying_group()) {
      break_up_group(s);
      e.redraw |= 0x1D;
    } else {
      e.redraw |= 0x11;
    }
    dragMode = DRAG_NOTHING;
  } else if (dragMode == DRAG_LIST_ENTRY && e.left) {
    e.redraw |= REDRAW_DRAG;
  }
}

// Switches to editing the group in the given row. The caller has checked the row and that its
// troop belongs to a group. The new drag mode also shuts off selecting and picking up in both
// lists, which need DRAG_NOTHING.
void open_group_editor(DeployEvent& e, int32_t row) {
  CDeploymentScreen& s = e.screen;
  read_group_layouts();
  dragMode = DRAG_GROUP_EDITOR;
  editorSwapMode = 0;
  memberBoxCount = 0;
  s.groupRow = row;
  s.troopRow = -1;
  WorldLockGuard lock(worldLock);
  static int members[kDeployListSize];
  const int count = group_members(s.groupList[row], members);
  for (int m = 0; m < count; ++m) {
    Troop& t = *troops[members[m]];
    // The members and each of their figures are turned to facing 0, so the editor starts from one
    // common direction.
    t.facing = 0;
    for (int i = 0; i < troop_figure_count(t); ++i)
      if (Figure* f = member_figure(t, i)) f->facing = 0;
  }
  paint(s, 0x0F);
  e.redraw |= 0x0F;
}

// Case 8: the battle-group list.
void group_list(DeployEvent& e) {
  CDeploymentScreen& s = e.screen;
  const int32_t row = (s.panelScroll[1] + e.y - kListTop) / kGroupRowHeight;
  const bool onRow = e.y >= kListTop && row >= 0 && row < s.groupCount;
  const int leader = onRow ? s.groupList[row] : -1;
  const bool isCurrent = onRow && leader == s.currentTroop && troop_at(leader) != nullptr;
  // As in the troop list, only the current row can be dragged, but here the selection is made on
  // release, not on press.
  if (e.left && dragMode == DRAG_NOTHING && isCurrent) {
    dragMode = DRAG_LIST_ENTRY;
    carriedEntry = row | kGroupEntryBit;
    s.groupRow = row;
    s.troopRow = -1;
    paint_carried_entry(s, carriedEntry);
    WorldLockGuard lock(worldLock);
    troops[leader]->facing = static_cast<uint8_t>(dropFacing % 6);
    e.redraw |= 0x0F;
  } else if (e.right && !e.left && dragMode == DRAG_NOTHING && isCurrent && troops[leader]->groupLink.get() != 0) {
    open_group_editor(e, row);
  } else if (e.right) {
    s.panelScroll[1] -= e.dy;
    e.redraw |= REDRAW_GROUP_LIST;
  } else if (e.released && dragMode == DRAG_NOTHING && onRow) {
    s.currentTroop = leader;
    e.redraw |= 0x0D;
  } else if (e.released && dragMode == DRAG_LIST_ENTRY) {
    if (carrying_group()) {
      e.redraw |= 0x14;
    } else {
      // Over a row the troop tries to join that group; below the rows -1 asks for a new one.
      drop_on_group_list(s, onRow ? row : -1);
      e.redraw |= 0x1D;
    }
    dragMode = DRAG_NOTHING;
  } else if (dragMode == DRAG_LIST_ENTRY && e.left) {
    e.redraw |= REDRAW_DRAG;
  }
}

// Case 9: carrying over the map or elsewhere.
void carry(DeployEvent& e) {
  CDeploymentScreen& s = e.screen;
  // Releasing the button ends the drag whatever comes of it. The results of the drops are not
  // needed, because a refused entry is still in its list.
  if (!e.left) {
    if (carried_row_valid(s) && in_map(e) && mapCells != nullptr) {
      const Cell c = cell_under_pointer(e);
      if (carrying_group()) {
        drop_group(s, carried_row(), c);
      } else {
        drop_troop(s, carried_row(), c);
      }
      e.redraw |= 0x1D;
    } else {
      e.redraw |= 0x0D;
    }
    dragMode = DRAG_NOTHING;
    return;
  }
  e.redraw |= REDRAW_DRAG;
  if (!carried_row_valid(s)) return;
  if (in_map(e)) e.redraw |= REDRAW_MAP;
  const DeployRect& a = kDeployMapArea;
  const bool nearLeft = e.x < a.left + kEdgeBand, nearRight = e.x >= a.right - kEdgeBand;
  const bool nearTop = e.y < a.top + kEdgeBand, nearBottom = e.y >= a.bottom - kEdgeBand;
  // The near tests are also true far outside the map, for example nearLeft over the lists, so
  // in_map has to be checked too. Away from the border edge_scroll_step gets 1, and the view stays
  // put.
  if (!in_map(e) || !(nearLeft || nearRight || nearTop || nearBottom)) {
    edge_scroll_step(1);
    return;
  }
  const int step = edge_scroll_step(0);
  // In a corner two of these apply and the view moves diagonally.
  if (nearLeft) deployView.left -= step;
  if (nearRight) deployView.left += step;
  if (nearTop) deployView.top -= step;
  if (nearBottom) deployView.top += step;
  e.edgeScrolled = true;
}

}  // namespace

// Sends each event to one case, so the order of the tests matters where areas or conditions
// overlap. The cell c is real only if mapHere is true; the cases that use it all require that.
void map_and_lists_event(DeployEvent& e) {
  CDeploymentScreen& s = e.screen;
  const bool mapHere = in_map(e) && mapCells != nullptr;
  const Cell c = mapHere ? cell_under_pointer(e) : Cell{};
  const bool deploying = deployOrderMode == 0;
  // While an order is pending it claims the map ahead of selecting and picking up. The right
  // button is left out, so the map can still be dragged.
  if (deployPendingOrder != 0 && dragMode == DRAG_NOTHING && !e.right && mapHere) {
    if (!e.left) {
      if (troop_at_cell(c.col, c.row) >= 0) e.redraw |= 0x0D;
    } else {
      give_map_order(e, c.col, c.row);
      e.redraw |= REDRAW_MAP;
    }
  } else if (deploying && !e.left && !e.right && dragMode == DRAG_NOTHING && mapHere && shows_cells()) {
    const int t = troop_at_cell(c.col, c.row);
    if (t >= 0 && seen(c)) {
      clear_rows(s);
      s.currentTroop = t;
      e.redraw |= 0x0D;
    }
  } else if (e.left && e.x > 963 && e.x < 1013 && e.y > 701 && e.y < 751) {
    deployShowFlags ^= 1;
    e.redraw |= 0x0D;
  } else if (e.released && e.x > 553 && e.x < 603 && e.y > 701 && e.y < 751) {
    switch_current_figure_set(e);
  } else if (e.left && !e.right && dragMode == DRAG_NOTHING && mapHere && shows_cells()) {
    const int t = troop_at_cell(c.col, c.row);
    if (t >= 0 && owns(t)) {
      // The same click picks the troop up while deploying and only selects it otherwise.
      if (deploying) {
        pick_up_from_map(e, t, c);
      } else {
        clear_rows(s);
        s.currentTroop = t;
        e.redraw |= 0x1D;
      }
    }
  } else if (e.left && dragMode == DRAG_NOTHING && deploying && e.x > 192 && e.x < 240) {
    if (e.x < 216 && s.troopCount > kScrollTrackRows && e.y > 26 && e.y < 737) {
      const int32_t most = s.troopCount * kTroopRowHeight - kTroopListShown;
      // With 20 troops most is 20 * 66 - 722 = 598, so y = 375 scrolls to 348 * 598 / 697 = 298.
      // The track test lets y run to 736, which would give 608, so the result is capped at 598.
      s.panelScroll[0] = std::min((e.y - kScrollTrackTop) * most / kScrollTrackHeight, most);
    }
    clear_rows(s);
    e.redraw |= 0x1D;
  } else if (deploying && e.x > 2 && e.x < 202) {
    troop_list(e);
  } else if (deploying && e.x > 230 && e.x < 460) {
    group_list(e);
  } else if (dragMode == DRAG_LIST_ENTRY) {
    carry(e);
  } else if (e.right && dragMode == DRAG_NOTHING && (e.dx != 0 || e.dy != 0) && in_map(e)) {
    // The map follows the pointer, twice as fast in the battle view: 5 pixels to the right lower
    // deployView.left by 10 there and by 5 elsewhere.
    const int32_t scale = deployMapKind == DEPLOY_MAP_BATTLE_VIEW ? 2 : 1;
    deployView.left -= e.dx * scale;
    deployView.top -= e.dy * scale;
    e.redraw |= 0x18;
  }
}
