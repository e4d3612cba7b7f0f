// The battle-group editor's layout (dragMode 2): one framed box a member with its names, the
// group's figures at their group places around the leader, the member boxes the input tests, and
// the editor's own tool bar with the formation buttons.
#include <algorithm>

#include "base/screen_mode.h"
#include "base/world_lock.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/troop_tables.h"
#include "ui/battle/deployment_draw.h"
#include "ui/battle/deployment_paint.h"
#include "ui/battle/deployment_screen.h"
#include "ui/screen/frame_box.h"

using namespace deploy_paint;

namespace {

constexpr int kEditorBackground = 10070, kEditorToolBar = 10066, kActionButton = 10068;
constexpr int kFrameStyle = 5, kFrameFill = 3, kMemberFrame = 3;
constexpr int32_t kMemberTop = 50, kMemberStep = 70;
constexpr int kPanelsFlag = 0x08;
constexpr int kToolTipFont = 12;
// A COLORREF holds red in its lowest byte and blue in its third, hence 0xe0 for red and 0xe00000
// for blue.
constexpr plat::gdi::COLORREF kEditorRed = 0xe0, kEditorBlue = 0xe00000;

// The button number is the bit tested in toolButtonHover, so button 8 lights up on 0x100. It is
// separate from the formation number, which is 4 for that same button.
struct EditorButton {
  int button, picture;
  int32_t x, y;
  int formation;  // lit also while the group has it; -1 for the action buttons
};
constexpr EditorButton kEditorButtons[] = {
    {0, 10072, 503, 421, 0},          {1, 10074, 565, 421, 1},   {2, 10076, 631, 421, 2},
    {3, 10078, 694, 421, 3},          {8, 10080, 503, 463, 4},   {9, 10082, 565, 463, 5},
    {10, 10084, 631, 463, 6},         {11, 10086, 694, 463, 7},  {4, kActionButton, 758, 420, -1},
    {5, kActionButton, 820, 420, -1}, {12, 10088, 758, 463, -1}, {13, 10090, 821, 463, -1},
    {15, 10012, 944, 462, -1},
};

// The edited group's members from its leader, at most a full group.
int edited_members(const CDeploymentScreen& s, int* members) {
  const int leader = group_leader_of(s.currentTroop);
  if (leader < 0) return 0;
  // The chain is collected in a buffer of the full chain limit and cut afterwards, because the
  // caller's array has room for only six members. The leader comes first, and the drawing relies
  // on that.
  int chain[kGroupChainLimit];
  const int count = std::min(battle_group_chain(leader, chain), kMemberBoxes);
  std::copy(chain, chain + count, members);
  return count;
}

void draw_static_part(int members) {
  draw_art(kEditorBackground, 0, 0);
  draw_frame_box(kDeployMapArea.left, kDeployMapArea.top, kDeployMapArea.right, 392, kFrameStyle, kFrameFill);
  // The frames go into the kept picture, so their number is that of the first paint until
  // editorPainted is cleared. Member 2, for example, gets the rows from 190 to 240.
  for (int k = 0; k < members; ++k) {
    const int32_t y = kMemberTop + kMemberStep * k;
    draw_frame_box(80, y, 340, y + 50, kMemberFrame, kMemberFrame);
  }
  draw_art_at(kEditorToolBar, 451, 397);
}

// Every figure of every member at its group place around the leader (a member moved by hand keeps
// its own place), its outline for the current and the hovered member, and the member's box.
void draw_member_figures(const CDeploymentScreen& s, const int* members, int count) {
  const int leader = members[0];
  const uint8_t leaderFacing = troops[leader]->facing;
  memberBoxCount = count;
  for (int k = 0; k < count; ++k) {
    const int m = members[k];
    Troop& member = *troops[m];
    DeployRect& box = memberBoxes[k];
    // The box starts inside out so that the first figure sets all four edges. A member without
    // figures keeps it that way, and no point can lie in it.
    box = {900, 500, 0, 0};
    memberBoxTroops[k] = m;
    for (int i = 0; i < member.figureCount; ++i) {
      Figure* f = member_figure(member, i);
      if (f == nullptr) continue;
      int c = 0, r = 0, facing = 0;
      group_member_slot(0, 0, m, i, leaderFacing, &c, &r, &facing);
      // The leader's place is passed as (0, 0), so the results are offsets from the leader. They
      // are written into the figures themselves, which is one reason the caller holds the world
      // lock. An offset of (0, 0) for another member means that no place was given.
      if (c != 0 || r != 0 || m == leader) {
        f->col = static_cast<int16_t>(c);
        f->row = static_cast<int16_t>(r);
        f->facing = static_cast<uint8_t>(facing);
      } else {
        c = f->col.get();
        r = f->row.get();
      }
      // Cells are 8 pixels wide and 7 high, odd rows stand 4 to the left, and the leader's cell is
      // at (730, 201). Column 2, row 3 gives x = 16 + 730 - 4 = 742 and y = 21 + 201 = 222.
      const int32_t x = c * 8 + 730 - ((r & 1) ? 4 : 0), y = r * 7 + 201;
      // The remainder keeps the index on the six facing arrows, since the masks after them are the
      // ring and the path mark.
      const uint8_t* arrow = deployArrowMasks[f->facing % 6];
      const auto outline = [&](uint16_t colour) {
        // Four copies, each moved by one pixel, leave a rim once the arrow itself is drawn over
        // them. The hover outline comes second, so yellow covers white when the current member is
        // also hovered.
        for (const int32_t d : {-1, 1}) {
          draw_mask8(arrow, colour, x + d, y);
          draw_mask8(arrow, colour, x, y + d);
        }
      };
      if (m == s.currentTroop) outline(white());
      if (m == hoverMember) outline(yellow());
      draw_mask8(arrow, m == leader ? red() : blue(), x, y);
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 5);
      box.bottom = std::max(box.bottom, y + 5);
    }
  }
}

void draw_member_names(const CDeploymentScreen& s, const int* members, int count) {
  const BackText text;
  for (int k = 0; k < count; ++k) {
    const Troop& m = *troops[members[k]];
    const int32_t y = kMemberTop + kMemberStep * k;
    // Here the current member wins over the hovered one, the reverse of the outlines.
    text.use(kTextFont, members[k] == s.currentTroop ? kEditorRed : members[k] == hoverMember ? kEditorBlue : kBlack);
    if (shows_text(m)) {
      text.centred(troop_text(m), 85, y + 1, 335, y + 24);
      text.centred(troop_name(m), 85, y + 25, 335, y + 49);
    } else {
      text.centred(troop_name(m), 85, y + 1, 335, y + 49);
    }
  }
}

void draw_editor_tool_bar(const int* members, int count) {
  // With no group the value is -1, which lights no formation button because the table's own -1
  // entries are excluded from the comparison.
  const int formation = count > 0 ? troops[members[0]]->groupFormation : -1;
  {
    BackTarget back;
    if (!back.ok()) return;
    for (const EditorButton& b : kEditorButtons)
      if ((toolButtonHover & (1 << b.button)) || (b.formation >= 0 && b.formation == formation))
        draw_art_at(b.picture, b.x, b.y);
  }
  const BackText text;
  if (text.dc() == nullptr) return;
  text.use(kToolTipFont, kBlack);
  plat::gdi::TextOut(text.dc(), 763, 428, "Form", 4);
  plat::gdi::TextOut(text.dc(), 828, 428, "Del", 3);
}

}  // namespace

// The first paint draws only the static part, the two panels and the tool bar, and keeps the
// picture; figures and names appear from the second paint on, over the restored copy. The lock
// covers the whole paint because the group's chain and figures are read throughout.
void draw_group_editor(CDeploymentScreen& s, int flags) {
  WorldLockGuard world(worldLock);
  int members[kMemberBoxes];
  const int count = edited_members(s, members);
  const bool painted = editorPainted != 0;
  if (painted) restore(0, 0, screenWidth, screenHeight);
  {
    BackTarget back;
    // Leaving here on the first paint keeps editorPainted at 0, so the static part is tried again
    // next time.
    if (!back.ok()) return;
    back.full_clip();
    if (!painted) draw_static_part(count);
    if (painted) memberBoxCount = 0;  // a group gone since the last paint leaves no boxes
    if (painted && count > 0) draw_member_figures(s, members, count);
  }
  if (painted) draw_member_names(s, members, count);
  if (!painted || (flags & kPanelsFlag)) {
    draw_unit_values_panel(s);
    draw_rules_panel(s);
  }
  if (!painted) {
    keep(0, 0, screenWidth, screenHeight);
    editorPainted = 1;
  }
  // Drawn after the keep, so that lit buttons never enter the off-screen copy and go out with the
  // next restore.
  draw_editor_tool_bar(members, count);
}
