// The deployment screen's event handler: the pointer words read once, the branch for the editor,
// the tool bar, the map and lists or a peer's change, then the common end with the scroll limits,
// the paint and a requested screenshot. Also the cell tests and the edge-scroll step.
#include <algorithm>
#include <cstdint>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/microcode_edit.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/formation_offsets.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/shift_figures.h"
#include "battle/troops/troop_placement.h"
#include "battle/troops/troop_tables.h"
#include "display/screenshot.h"
#include "platform/sys/clock.h"
#include "ui/battle/deployment_input.h"
#include "ui/battle/deployment_input_steps.h"
#include "ui/battle/order_microcode.h"
#include "view/cursor.h"
#include "view/level_inputs.h"

namespace {

constexpr uint32_t kInDeploymentEvent = 0x40000000u;  // runFlags bit while an event is handled
constexpr uint16_t kAreaBits = 0x1fff;
constexpr int kLocalPlayer = 0;
constexpr int32_t kTroopRowHeight = 66, kTroopListShown = 722;
constexpr int32_t kGroupRowHeight = 82, kGroupListShown = 493;
constexpr int32_t kBattleCellWidth = 42, kBattleRowHeight = 34;
constexpr int32_t kBattleViewColumnsLeft = 9, kBattleViewRowsLeft = 7;
// Integer division makes this 66 pixels from one button to the next.
constexpr int32_t kToolButtonStep = 531 / 8, kToolButtonLeft = 480 + 15;
constexpr int32_t kToolButtonTop[2] = {406 + 35, 406 + 70};
constexpr int32_t kToolButtonWidth = 45, kToolButtonHeight = 27;
constexpr int64_t kHundredthsPerSecond = 100;
constexpr int64_t kMaxScrollPause = 100;  // hundredths
// Ticks per hundredth assumed when the clock's frequency gives no usable value.
constexpr int64_t kNoFrequency = 1000;

bool toolButtonRectsMade = false;
// These three words belong to edge_scroll_step and last from one event to the next.
int64_t scrollTicksPerHundredth = 0;
int64_t scrollLastTime = 0;
bool scrollTimeKnown = false;

void make_tool_button_rects() {
  if (toolButtonRectsMade) return;
  toolButtonRectsMade = true;
  for (int i = 0; i < kDeployToolButtons; ++i) toolButtonRects[i] = tool_button_rect(i);
}

// Also false without a map, so a caller may index mapCells once this has returned true.
bool on_map(int col, int row) {
  return mapCells != nullptr && col >= 0 && row >= 0 && col < mapWidth && row < mapHeight;
}

int slot_troop(uint16_t figure) {
  const Figure* f = figure_at(figure);
  return f != nullptr ? f->troop.get() : -1;
}

// Both edges of one axis of the view shifted so that [low, high) lies within [0, limit); on a map
// smaller than the view the high edge wins, as when the screen centres its view.
void keep_inside(int32_t& low, int32_t& high, int32_t limit) {
  // Both edges move by the same amount, which keeps the view's size: -10..440 becomes 0..450.
  if (low < 0) {
    high -= low;
    low = 0;
  }
  // Tested second, so it has the last word. With a limit of 400, 0..450 becomes -50..400.
  if (high > limit) {
    low -= high - limit;
    high = limit;
  }
}

void limit_scroll(int32_t& scroll, int32_t count, int32_t rowHeight, int32_t shown) {
  // Twenty troop rows take 1320 pixels, of which 722 are shown, so the scroll ends at 598. Ten
  // rows fit completely, and the inner max keeps the upper bound at 0 instead of negative.
  scroll = std::clamp(scroll, 0, std::max(0, count * rowHeight - shown));
}

void limit_view(const CDeploymentScreen& s) {
  DeployRect& v = deployView;
  // The right and bottom edges are derived from left and top each time, so code that scrolls need
  // only move those two.
  v.right = v.left + (kDeployMapArea.right - kDeployMapArea.left);
  v.bottom = v.top + (kDeployMapArea.bottom - kDeployMapArea.top);
  if (deployMapKind == DEPLOY_MAP_BATTLE_VIEW) {
    // The battle view scrolls in full-size cells: a map 100 columns wide gives a limit of 91 * 42
    // = 3822 pixels.
    keep_inside(v.left, v.right, (mapWidth - kBattleViewColumnsLeft) * kBattleCellWidth);
    keep_inside(v.top, v.bottom, (mapHeight - kBattleViewRowsLeft) * kBattleRowHeight);
  } else {
    keep_inside(v.left, v.right, s.mapWidthPx);
    keep_inside(v.top, v.bottom, s.mapHeightPx);
  }
}

int common_end(DeployEvent& e) {
  CDeploymentScreen& s = e.screen;
  // Compares with the state stored by the previous common end, so the bar is redrawn when a button
  // lights up and again when it goes out.
  if (toolButtonPressed != toolButtonPressedBefore || toolButtonHover != toolButtonHoverBefore)
    e.redraw |= REDRAW_TOOL_BAR;
  toolButtonPressedBefore = toolButtonPressed;
  toolButtonHoverBefore = toolButtonHover;
  if (e.redraw != 0) {
    // The limits are applied just before painting, so branches may move the scroll values and the
    // view freely and leave the correction to this place.
    limit_scroll(s.panelScroll[0], s.troopCount, kTroopRowHeight, kTroopListShown);
    limit_scroll(s.panelScroll[1], s.groupCount, kGroupRowHeight, kGroupListShown);
    limit_view(s);
    paint(s, e.redraw);
  } else {
    s.lastRedraw = 0;
    draw_cursor(CURSOR_MOVE_MENU);
  }
  capture_requested_front();
  // The result is 1 in the battle view or after an edge scroll, otherwise 0.
  return deployMapKind == DEPLOY_MAP_BATTLE_VIEW || e.edgeScrolled ? 1 : 0;
}

}  // namespace

DeployRect tool_button_rect(int i) {
  DeployRect r{};
  // Button 10 is column 2 of the second row: left 495 + 132 = 627, top 476, right 672, bottom 503.
  r.left = kToolButtonLeft + kToolButtonStep * (i % 8);
  r.top = kToolButtonTop[(i / 8) % 2];
  r.right = r.left + kToolButtonWidth;
  r.bottom = r.top + kToolButtonHeight;
  return r;
}

int CDeploymentScreen::HandleEvent(int event) {
  // The flag must be cleared again at the end, which is why the branches below store a result
  // instead of returning.
  plat::flags_set(runFlags, kInDeploymentEvent);
  make_tool_button_rects();
  DeployEvent e{*this};
  // Each shared pointer word is loaded once, so all steps of this event work with the same
  // position and buttons.
  e.x = mouseX.load();
  e.y = mouseY.load();
  // The pointer is drawn where the menu cursor stands: it follows the screen's own poll, or it
  // would stay at the last click of the menus.
  menuCursorX = e.x;
  menuCursorY = e.y;
  e.dx = mouseDeltaX.load();
  e.dy = mouseDeltaY.load();
  e.left = leftButton.load() != 0;
  e.right = rightButton.load() != 0;
  // Press and release are found by comparing with the state the previous event left in
  // prevLeftButton.
  e.pressed = e.left && prevLeftButton == 0;
  e.released = !e.left && prevLeftButton != 0;
  // Must come before the branches, because orders_locked judges by the opcode found here.
  refresh_last_order_opcode(*this);
  int result;
  // The editor takes events of every kind and paints for itself, so common_end is skipped.
  if (dragMode == DRAG_GROUP_EDITOR) {
    result = group_editor_event(e);
  } else {
    if (event == IE_MOUSE) {
      // A button lights only while the pointer is over it.
      toolButtonPressed = toolButtonHover = 0;
      // While something is being dragged the tool bar is passed over, and the map and list branch
      // keeps receiving the pointer.
      if (dragMode == DRAG_NOTHING && in_tool_bar(e.x, e.y)) {
        tool_bar_event(e);
      } else {
        map_and_lists_event(e);
      }
    } else if (event == IE_TIMER) {
      e.redraw |= REDRAW_MAP;
    }
    result = common_end(e);
  }
  plat::flags_clear(runFlags, kInDeploymentEvent);
  // Stored after the handlers have run; from here the next event derives its press and release.
  prevLeftButton = e.left ? 1 : 0;
  return result;
}

int deployment_handle_event(int event) {
  return deploymentScreen != nullptr ? deploymentScreen->HandleEvent(event) : 0;
}

void paint(CDeploymentScreen& screen, int32_t flags) {
  screen.lastRedraw = flags;
  screen.Draw(flags);
}

bool orders_locked() { return lastOrderOpcode == MC_ATTACK || lastOrderOpcode == MC_DEFEND; }

void refresh_last_order_opcode(const CDeploymentScreen& screen) {
  // Cleared first, so each early return below leaves "no order" and not the previous troop's
  // opcode.
  lastOrderOpcode = 0;
  const Troop* t = troop_at(screen.currentTroop);
  if (t == nullptr || !t->hasEventCode) return;
  int capacity = 0, used = 0;
  const uint8_t* code = troop_event_code(screen.currentTroop, &capacity, &used);
  if (code == nullptr) return;
  // Walks the code one instruction at a time and keeps the latest opcode, so the last complete
  // instruction decides. A zero byte ends the code early.
  for (int at = 0; at < used && code[at] != 0;) {
    // The two bytes after the opcode, low byte first, are read as a point count: 0x2C 0x01 gives
    // 300. It is 0 when they lie beyond the used bytes.
    const int points = at + 2 < used ? code[at + 1] | code[at + 2] << 8 : 0;
    const int size = microcode_instruction_size(code[at], points);
    // A size of 0 would keep the loop on the spot, and an instruction running past the end is not
    // counted.
    if (size == 0 || at + size > used) break;
    lastOrderOpcode = code[at];
    at += size;
  }
}

void clear_rows(CDeploymentScreen& screen) { screen.troopRow = screen.groupRow = screen.currentTroop = -1; }

bool shift_troop_to(int troop, int col, int row) {
  // The test covers the whole move before any figure is touched.
  if (!can_place_troop_at(troop, col, row)) return false;
  shift_troop_figures(troop, col, row);
  return true;
}

int lowest_formation(int troop, int fallback) {
  const Troop* t = troop_at(troop);
  const int k = t != nullptr ? formation_kind(t->formation) : -1;
  return k >= 0 && k < 8 ? k : fallback;
}

void lay_out_formation(int troop, int k, int facing) {
  Troop* t = troop_at(troop);
  if (t == nullptr || k < 0 || k >= 8) return;
  const int count = troop_figure_count(*t);
  // Brings any facing into 0..5, negative ones too: -1 becomes 5 and 7 becomes 1.
  const int f = ((facing % 6) + 6) % 6;
  for (int i = 0; i < count; ++i) {
    Figure* fig = member_figure(*t, i);
    if (fig == nullptr) continue;
    // The table is chosen by formation, number of figures and facing. Its entry holds column, row
    // and the figure's own facing.
    const int8_t* shape = formationOffsets[k][count][f][i];
    fig->col = shape[0];
    fig->row = shape[1];
    fig->facing = static_cast<uint8_t>(shape[2]);
  }
}

int group_members(int leader, int* members) {
  // The chain may be longer than the caller's list, so it is gathered here first and then cut to
  // kDeployListSize.
  static int chain[kGroupChainLimit];
  const int n = std::min(battle_group_chain(leader, chain), kDeployListSize);
  std::copy(chain, chain + n, members);
  return n;
}

int troop_at_cell(int col, int row) {
  if (!on_map(col, row)) return -1;
  const MapCell& cell = mapCells[row * mapWidth + col];
  for (const le16& slot : cell.figureSlots)
    if (slot.get() != 0) return slot_troop(slot.get());
  int found = -1;
  for (int d = 0; d < 6; ++d) {
    // Odd and even rows have different neighbour offsets, so the row's parity selects the table.
    const HexStep& step = hexNeighbours[row & 1][d];
    const int c = col + step.dx, r = row + step.dy;
    if (!on_map(c, r)) continue;
    for (const le16& slot : mapCells[r * mapWidth + c].figureSlots) {
      if (slot.get() == 0) continue;
      const int t = slot_troop(slot.get());
      // A second troop next to the cell makes the choice ambiguous.
      if (found >= 0 && t != found) return -1;
      found = t;
    }
  }
  return found;
}

bool is_group_cell_free(int col, int row, int troop) {
  if (!on_map(col, row)) return false;
  const int cell = row * mapWidth + col;
  const uint16_t mask = referee.GetDeployMask(kLocalPlayer);
  const uint16_t areas = cellAreas != nullptr ? cellAreas[cell].areaBits.get() & kAreaBits : 0;
  // With a mask the cell must share a bit with it: mask 2 accepts area bits 6. Without a mask only
  // a cell of no area passes.
  if (mask != 0 ? (areas & mask) == 0 : areas != 0) return false;
  const uint16_t first = mapCells[cell].figureSlots[0].get();
  if (first == 0) return true;
  const int other = slot_troop(first);
  if (other == troop) return true;
  const int leader = group_leader_of(troop);
  // The test for a valid leader keeps two troops without a group, both -1, from counting as one
  // group.
  return leader >= 0 && group_leader_of(other) == leader;
}

bool troop_fits_deploy_area(int troop, int col, int row) {
  Troop* t = troop_at(troop);
  if (t == nullptr) return false;
  t->facing = static_cast<uint8_t>(t->facing % 6);
  const uint16_t mask = referee.GetDeployMask(kLocalPlayer);
  if (mask == 0) return true;
  const Figure* first = member_figure(*t, 0);
  if (first == nullptr || cellAreas == nullptr) return false;
  const int dr = row - first->row;
  // Odd rows are drawn half a cell to the left, so a move by an odd number of rows changes the
  // parity of each figure's row and needs a column correction.
  const bool oddShift = (dr & 1) != 0;
  for (int i = 0; i < troop_figure_count(*t); ++i) {
    const Figure* f = member_figure(*t, i);
    if (f == nullptr) continue;
    int c = col + (f->col - first->col);
    // With the first figure at (10, 3), another at (10, 4) and the target (20, 6), the second
    // lands on (21, 7), still half a cell to the right of the first.
    if (oddShift && (first->row & 1)) ++c;
    if (oddShift && (f->row & 1)) --c;
    const int r = f->row + dr;
    if (!on_map(c, r) || (cellAreas[r * mapWidth + c].areaBits.get() & mask) == 0) return false;
  }
  return true;
}

int edge_scroll_step(int reset) {
  if (scrollTicksPerHundredth == 0) {
    scrollTicksPerHundredth = plat::QueryPerformanceFrequency() / kHundredthsPerSecond;
    if (scrollTicksPerHundredth <= 0) scrollTicksPerHundredth = kNoFrequency;
  }
  const int64_t now = plat::QueryPerformanceCounter();
  if (reset == 0 && scrollTimeKnown) {
    const int64_t hundredths = (now - scrollLastTime) / scrollTicksPerHundredth;
    // A clock that ran backwards or a pause of over a second falls through to a fresh start, so
    // the map does not jump.
    if (hundredths >= 0 && hundredths <= kMaxScrollPause) {
      // Advances by the counted hundredths alone. At 100000 ticks each, 250000 elapsed ticks
      // return 4 pixels and leave 50000 for the next call.
      scrollLastTime += hundredths * scrollTicksPerHundredth;
      return static_cast<int>(2 * hundredths);
    }
  }
  scrollLastTime = now;
  scrollTimeKnown = true;
  return 0;
}

void reset_deployment_input() {
  toolButtonRectsMade = false;
  scrollTicksPerHundredth = 0;
  scrollLastTime = 0;
  scrollTimeKnown = false;
}
