// The battle-group editor of the deployment screen: dragging a member into its place around the
// leader, the editor's tool bar (built-in and user formations, a member's formation, delete, swap,
// save, leave) and the member boxes. A user formation (4..7) is the registry value "KGR<k>" of six
// little-endian entries, one per member after the leader: column, row (each its low 8 bits),
// formation bits, facing; 0xFFFFFFFF for no member.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/registry.h"
#include "base/world_lock.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/troop_tables.h"
#include "ui/battle/deployment_draw.h"
#include "ui/battle/deployment_input.h"
#include "ui/battle/deployment_input_steps.h"
#include "view/cursor.h"

namespace {

// Formations below 4 are built in and have no button that rewrites them. The ones from 4 up to
// kGroupLayouts - 1 can be dragged, saved and deleted.
constexpr int kFirstUserLayout = 4;
constexpr uint32_t kNoMember = 0xFFFFFFFFu;
constexpr int32_t kEditorHitShift = 10;  // the editor's buttons are tested 10 pixels lower
// The pointer position that stands for the leader: a member dragged exactly here gets offset (0,
// 0).
constexpr int32_t kLeaderX = 730, kLeaderY = 210;
constexpr int32_t kDragReachX = 151, kDragReachY = 121;
constexpr int32_t kCellWidth = 8, kRowHeight = 7;
constexpr uint8_t kDraggedFormation = 16;
constexpr int kEditorSwap = 12, kEditorSave = 13, kEditorLeave = 15, kEditorDelete = 5, kEditorForm = 4;
constexpr int kEditorUserLayouts = 8;  // buttons 8..11 load formations 4..7

bool user_layout(int k) { return k >= kFirstUserLayout && k < kGroupLayouts; }

void layout_name(int k, char (&name)[16]) { std::snprintf(name, sizeof name, "KGR%d", k); }

void read_layout(int k) {
  char name[16];
  layout_name(k, name);
  read_registry_binary(name, battleGroupSlots[k], kGroupLayoutBytes);
}

// Reads the value back after writing it, so that battleGroupSlots shows what the registry now
// holds.
void write_layout(int k, const uint8_t (&bytes)[kGroupLayoutBytes]) {
  char name[16];
  layout_name(k, name);
  write_registry_binary(name, bytes, kGroupLayoutBytes);
  read_layout(k);
}

// Puts the entry together byte by byte, so neither alignment nor the machine's byte order matters.
// The top byte is made unsigned before the shift because a value of 128 or more would reach the
// sign bit of an int.
uint32_t entry_at(const uint8_t* slot, int i) {
  const uint8_t* p = slot + 4 * i;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void put_entry(uint8_t* slot, int i, uint32_t v) {
  for (int b = 0; b < 4; ++b) slot[4 * i + b] = static_cast<uint8_t>(v >> (8 * b));
}

int leader_of(const CDeploymentScreen& s) { return group_leader_of(s.currentTroop); }

// 1: dragging the held member's figures to where the pointer is, relative to the leader.
void drag_member(DeployEvent& e) {
  // editorDragTroop only tells that a drag is running; the troop moved is the current one.
  // member_boxes sets both to the same troop when the drag begins.
  if (editorDragTroop < 0) return;
  const CDeploymentScreen& s = e.screen;
  Troop* t = troop_at(s.currentTroop);
  // Letting go of the button, losing the troop or a built-in formation ends the drag. The -1 is
  // what member_boxes waits for before it starts another.
  if (!e.left || t == nullptr || !user_layout(t->groupFormation)) {
    editorDragTroop = -1;
    return;
  }
  // Leader minus pointer, hence the minus signs below. A pointer at (770, 231) gives dx = -40 and
  // dy = -21, so column 5 and row 3.
  const int32_t dx = kLeaderX - e.x, dy = kLeaderY - e.y;
  // Outside the reach the figures keep their last place, but the drag goes on and resumes when the
  // pointer returns.
  if (dx <= -kDragReachX || dx >= kDragReachX || dy <= -kDragReachY || dy >= kDragReachY) return;
  WorldLockGuard lock(worldLock);
  if (t->formation == 0) t->formation = kDraggedFormation;
  const int count = troop_figure_count(*t);
  // At least 1, since a single figure would otherwise cause a division by zero. Five figures give
  // 2 a rank, so ranks of 2, 2 and 1.
  const int perRank = std::max(count / 2, 1);
  for (int i = 0; i < count; ++i) {
    if (Figure* f = member_figure(*t, i)) {
      // The figures get offsets from the leader here, not map cells. save_layout later packs the
      // first figure's offsets into the member's entry.
      f->col = static_cast<int16_t>(-dx / kCellWidth + i % perRank);
      f->row = static_cast<int16_t>(-dy / kRowHeight + i / perRank);
    }
  }
  e.redraw |= REDRAW_TROOP_LIST;
}

// Editor button 4: the current troop's next formation bits, also into its entry of the group's
// user formation. The leader has no entry.
void next_member_formation(const CDeploymentScreen& s) {
  Troop* t = troop_at(s.currentTroop);
  const int leader = leader_of(s);
  if (t == nullptr || leader < 0) return;
  static int members[kDeployListSize];
  const int count = group_members(leader, members);
  // std::find returns the end for a troop that is not in the chain, so place equals count then;
  // the test before the entry is written relies on this.
  const int place = static_cast<int>(std::find(members, members + count, s.currentTroop) - members);
  WorldLockGuard lock(worldLock);
  // With no allowed bit the loop below would never end, so bit 0 is allowed as a last resort.
  if (t->allowedFormations == 0) t->allowedFormations = 1;
  do {
    // The cast drops the bit shifted out of the byte, and the search starts again at 1. With
    // formation 4 and allowed bits 5, it passes 8 to 128, wraps to 1 and stops there.
    t->formation = static_cast<uint8_t>(t->formation << 1);
    if (t->formation == 0) t->formation = 1;
  } while ((t->formation & t->allowedFormations) == 0);
  const int k = troops[leader]->groupFormation;
  if (!user_layout(k) || place == 0 || place >= count || place > kGroupLayoutPlaces) return;
  uint8_t* slot = battleGroupSlots[k];
  const uint32_t entry = entry_at(slot, place - 1);
  // Replaces bits 16 to 23 and keeps column, row and facing. This changes the slot in memory; the
  // registry gets it when save_layout runs.
  if (entry != 0) put_entry(slot, place - 1, (entry & 0xFF00FFFFu) | static_cast<uint32_t>(t->formation) << 16);
}

// Editor button 13: the arrangement of the members after the leader as the user formation.
void save_layout(const CDeploymentScreen& s, int k) {
  const int leader = leader_of(s);
  if (leader < 0) return;
  uint8_t block[kGroupLayoutBytes];
  // Entries without a member keep 0xFFFFFFFF from this fill, as the loop writes only those of
  // existing members.
  std::memset(block, 0xFF, sizeof block);
  static int members[kDeployListSize];
  // One more than the places, because the leader fills index 0 of the list and has no entry.
  const int count = std::min(group_members(leader, members), kGroupLayoutPlaces + 1);
  for (int m = 1; m < count; ++m) {
    const Troop& t = *troops[members[m]];
    const Figure* f = member_figure(t, 0);
    const uint32_t col = f != nullptr ? static_cast<uint8_t>(f->col) : 0;
    const uint32_t row = f != nullptr ? static_cast<uint8_t>(f->row) : 0;
    // Column -3, row 2, formation 4 and facing 7 give 0x010402FD: -3 is kept as 0xFD and the
    // facing is reduced to 1.
    put_entry(block, m - 1,
              col | row << 8 | static_cast<uint32_t>(t.formation) << 16 | static_cast<uint32_t>(t.facing % 6) << 24);
  }
  write_layout(k, block);
}

void editor_button(DeployEvent& e, int button) {
  CDeploymentScreen& s = e.screen;
  Troop* t = troop_at(s.currentTroop);
  // Swap mode survives only its own button, which toggles it, and the leave button.
  if (button != kEditorSwap && button != kEditorLeave) editorSwapMode = 0;
  // Read before a branch changes the formation, so delete and save act on the one shown when the
  // button was released.
  const int k = t != nullptr ? t->groupFormation : 0;
  if (button >= 0 && button < kFirstUserLayout) {
    if (t != nullptr) t->groupFormation = static_cast<uint8_t>(button);
  } else if (button == kEditorForm) {
    next_member_formation(s);
  } else if (button == kEditorDelete) {
    if (t == nullptr) return;
    // A built-in formation has nothing to erase; the group just falls back to formation 0, as it
    // does after a user formation is cleared.
    if (user_layout(k)) {
      const uint8_t zeros[kGroupLayoutBytes] = {};
      write_layout(k, zeros);
    }
    t->groupFormation = 0;
  } else if (button >= kEditorUserLayouts && button < kEditorUserLayouts + 4) {
    // Button 9 gives formation 5. Reading the registry again replaces unsaved changes in the slot
    // if the value exists.
    const int layout = button - kEditorUserLayouts + kFirstUserLayout;
    read_layout(layout);
    if (t != nullptr) t->groupFormation = static_cast<uint8_t>(layout);
  } else if (button == kEditorSwap) {
    editorSwapMode = editorSwapMode != 0 ? 0 : 1;
  } else if (button == kEditorSave) {
    if (t != nullptr && user_layout(k)) save_layout(s, k);
  } else if (button == kEditorLeave) {
    // Must change before the paints, and sends later events back to the normal branches of
    // HandleEvent.
    dragMode = DRAG_NOTHING;
    paint(s, 0);
    paint(s, -1);
  }
}

// 2 and 3: the buttons under the pointer, and the action of the one released over.
void editor_tool_bar(DeployEvent& e) {
  const int32_t pressedBefore = toolButtonPressed, hoverBefore = toolButtonHover;
  toolButtonPressed = toolButtonHover = 0;
  const int button = tool_button_at(e.x, e.y + kEditorHitShift);
  // One bit per button, so button 13 sets 0x2000. A held left button marks it as pressed,
  // otherwise it is hovered.
  if (button >= 0) (e.left ? toolButtonPressed : toolButtonHover) = 1 << button;
  if (toolButtonPressed != pressedBefore || toolButtonHover != hoverBefore) e.redraw |= REDRAW_TROOP_LIST;
  // Acts on release, so sliding off a pressed button before letting go cancels it.
  if (e.released && button >= 0) editor_button(e, button);
}

// Exchanges two members' places in the leader's chain and writes every link anew.
void swap_members(int leader, int a, int b) {
  WorldLockGuard lock(worldLock);
  static int members[kDeployListSize];
  const int count = group_members(leader, members);
  int* pa = std::find(members, members + count, a);
  int* pb = std::find(members, members + count, b);
  // Nothing is written unless both troops are in this leader's chain.
  if (pa == members + count || pb == members + count) return;
  std::swap(*pa, *pb);
  for (int m = 0; m < count; ++m) {
    const int next = m + 1 < count ? members[m + 1] : kGroupEnd;
    // The leader goes into the high 16 bits and the next member into the low 16: leader 3 followed
    // by 7 gives 0x00030007.
    troops[members[m]]->groupLink =
        static_cast<int32_t>(static_cast<uint32_t>(leader) << 16 | static_cast<uint32_t>(next));
  }
}

// 5: the member box under the pointer.
void member_boxes(DeployEvent& e) {
  CDeploymentScreen& s = e.screen;
  const int32_t hoverBefore = hoverMember, currentBefore = s.currentTroop;
  hoverMember = -1;
  const int boxes = std::clamp(memberBoxCount, 0, kMemberBoxes);
  for (int i = 0; i < boxes; ++i) {
    const DeployRect& r = memberBoxes[i];
    // The right and bottom edges count as inside the box.
    if (e.x < r.left || e.x > r.right || e.y < r.top || e.y > r.bottom) continue;
    const int troop = memberBoxTroops[i];
    if (troop_at(troop) == nullptr) break;
    if (!e.left) {
      hoverMember = troop;
      break;
    }
    s.currentTroop = troop;
    const int leader = group_leader_of(troop);
    if (editorSwapMode != 0) {
      // The previously current troop and the clicked one change places. The leader is refused on
      // either side, since it must stay first in the chain.
      if (currentBefore != troop && currentBefore >= 0 && troop != leader && currentBefore != leader) {
        swap_members(leader, currentBefore, troop);
        editorSwapMode = 0;
      }
    } else if (editorDragTroop == -1 && troop != leader) {
      // Starts a drag only when none is running. The leader cannot be dragged because the other
      // offsets are measured from it.
      editorDragTroop = troop;
    }
    break;
  }
  if (hoverMember != hoverBefore) e.redraw |= REDRAW_TROOP_LIST;
  if (s.currentTroop != currentBefore) e.redraw |= REDRAW_TROOP_LIST | REDRAW_PANELS;
}

}  // namespace

void read_group_layouts() {
  for (int k = 0; k < kGroupLayouts; ++k) read_layout(k);
}

int group_editor_event(DeployEvent& e) {
  // Runs before member_boxes, so a member grabbed in this event starts to move with the next one.
  drag_member(e);
  editor_tool_bar(e);
  // Comes after the tool bar, which may have changed the formation, and before member_boxes, which
  // may make another troop current.
  if (const Troop* t = troop_at(e.screen.currentTroop); t != nullptr && t->groupLink.get() != 0)
    store_group_formation(e.screen.currentTroop, t->groupFormation);
  member_boxes(e);
  if (e.redraw != 0) {
    paint(e.screen, e.redraw);
  } else {
    e.screen.lastRedraw = 0;
    draw_cursor(CURSOR_MOVE_MENU);
  }
  return deployMapKind == DEPLOY_MAP_BATTLE_VIEW ? 1 : 0;
}
