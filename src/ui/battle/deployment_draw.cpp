// CDeploymentScreen::Draw: the static background kept in the off-screen surface, every partial
// paint starting from that copy, the flagged panels in their order, the picture carried with the
// pointer, and the cursor and presentation at the end of every paint.
#include <algorithm>
#include <cstdio>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/troop_tables.h"
#include "display/frame_present.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/pixel_format.h"
#include "ui/battle/deployment_draw.h"
#include "ui/battle/deployment_paint.h"
#include "ui/battle/deployment_screen.h"
#include "ui/screen/frame_box.h"
#include "view/cursor.h"

using namespace deploy_paint;

DeployRect memberBoxes[kMemberBoxes] = {};
int32_t memberBoxTroops[kMemberBoxes] = {};
int32_t memberBoxCount = 0;

namespace {

constexpr uint32_t kPainting = 0x80000000u;  // runFlags bit 31 while a paint runs
constexpr int kFrameStyle = 5, kNoFill = -1;
constexpr int kTroopRowPicture = 10037, kGroupRowPicture = 10040;
constexpr int32_t kDragWidth = 250, kDragHeight = 80;

// The bits combine, but 0 is a request of its own: in the normal layout it rebuilds the static
// background instead of painting panels.
enum : int {
  DRAW_TROOP_LIST = 0x01,
  DRAW_DRAG = 0x02,
  DRAW_GROUP_LIST = 0x04,
  DRAW_PANELS = 0x08,
  DRAW_MAP = 0x10,
  DRAW_TOOL_BAR = 0x20,
};

void draw_static_background() {
  {
    // The inner scope ends the back buffer's use as a drawing target before keep copies the
    // finished picture off-screen. Without a target the old copy stays as it was.
    BackTarget back;
    if (!back.ok()) return;
    draw_art(kBackground, 0, 0);
    draw_frame_box(kDeployMapArea.left, kDeployMapArea.top, kDeployMapArea.right, kDeployMapArea.bottom, kFrameStyle,
                   kNoFill);
  }
  keep(0, 0, screenWidth, screenHeight);
}

bool pointer_in_map() {
  const int32_t x = mouseX.load(), y = mouseY.load();
  return x >= kDeployMapArea.left && x < kDeployMapArea.right && y > kDeployMapArea.top && y < kDeployMapArea.bottom;
}

// The carried row's picture at the pointer, keyed, cut at the screen's edges; never kept.
void draw_drag_picture(const CDeploymentScreen& s) {
  plat::dd::Surface* back = back_buffer();
  if (s.dragSurface == nullptr || back == nullptr) return;
  const int32_t x = mouseX.load(), y = mouseY.load();
  // Outside the map the row's background sprite goes under the texts; over the map only the keyed
  // texts are copied, so the map stays visible between the letters.
  if (!pointer_in_map() && dragGraphic != nullptr) {
    BackTarget target;
    const auto* picture = static_cast<const RleSprite*>(dragGraphic);
    if (target.ok())
      sprite_drawer(0, *picture)(x + sprite_hot_x(*picture), y + sprite_hot_y(*picture), picture, spriteParam);
  }
  // The size is cut to what is left right of and below the pointer: on a screen 1024 wide with x =
  // 900, the width is at most 124 instead of 250.
  const int32_t w = std::min({kDragWidth, screenWidth - x, back->width() - x, s.dragSurface->width()});
  const int32_t h = std::min({kDragHeight, screenHeight - y, back->height() - y, s.dragSurface->height()});
  if (x < 0 || y < 0 || w <= 0 || h <= 0) return;
  const plat::dd::Rect from{0, 0, w, h};
  back->BltFast(x, y, s.dragSurface, &from, deployKeyedCopyFlags);
}

void draw_normal_layout(CDeploymentScreen& s, int flags) {
  // Makes the editor's next paint draw its static part again. The editor keeps its own picture in
  // the same off-screen copy, so a call with flags 0 has to come after it before partial paints
  // show the normal background.
  editorPainted = 0;
  if (flags == 0) {
    draw_static_background();
    return;
  }
  // Restoring the whole screen first also wipes the last cursor and drag picture, neither of which
  // is ever kept.
  restore(0, 0, screenWidth, screenHeight);
  if (flags & DRAW_MAP) draw_deploy_map_area(s);
  if (flags & DRAW_TROOP_LIST) draw_troop_list_panel(s);
  if (flags & DRAW_GROUP_LIST) draw_group_list_panel(s);
  if (flags & DRAW_TOOL_BAR) draw_tool_bar(s);
  if (flags & DRAW_PANELS) {
    draw_unit_values_panel(s);
    draw_rules_panel(s);
  }
  // Carried last so that it lies over all the panels.
  if (flags & DRAW_DRAG) draw_drag_picture(s);
}

void fill_key(plat::dd::Surface* surface) {
  plat::dd::LockInfo lock;
  if (surface->Lock(&lock) != plat::dd::DD_OK) return;
  const uint16_t key = green();
  for (int32_t y = 0; y < lock.height; ++y) {
    // The pitch counts bytes and may exceed the visible width, so each row's address is computed
    // in bytes before the cast to pixels.
    auto* row = reinterpret_cast<uint16_t*>(lock.pixels + static_cast<size_t>(y) * lock.pitch);
    std::fill(row, row + lock.width, key);
  }
  surface->Unlock();
}

}  // namespace

// Either layout may give up early when it gets no back buffer; the cursor and the presentation
// still follow.
void CDeploymentScreen::Draw(int flags) {
  const bool wasSet = (runFlags.load() & kPainting) != 0;
  plat::flags_set(runFlags, kPainting);
  if (dragMode == DRAG_GROUP_EDITOR) {
    draw_group_editor(*this, flags);
  } else {
    draw_normal_layout(*this, flags);
  }
  // The cursor comes after the panels have copied themselves off-screen; drawn earlier it would be
  // kept in that copy and leave marks.
  draw_cursor(CURSOR_INTO_BACK);
  present_frame();
  // Bit 31 also carries the "Reload" word of the command line: it keeps the value it had.
  if (!wasSet) plat::flags_clear(runFlags, kPainting);
}

void paint_drag_picture(plat::dd::Surface* surface, bool isGroup, int32_t row) {
  if (surface == nullptr) return;
  fill_key(surface);
  surface->SetColorKey(green(), green());
  // Set before the row is checked, so an invalid row still changes the background sprite; only a
  // null surface leaves it alone.
  dragGraphic = art(isGroup ? kGroupRowPicture : kTroopRowPicture);
  const CDeploymentScreen* s = deploymentScreen;
  if (s == nullptr || row < 0) return;
  const int32_t count = isGroup ? s->groupCount : s->troopCount;
  // The row must lie below both the list's count and the array's size before it is used as an
  // index.
  const Troop* t =
      row < count && row < kDeployListSize ? troop_at((isGroup ? s->groupList : s->troopList)[row]) : nullptr;
  if (t == nullptr) return;
  const BackText text(surface);
  text.use(kTextFont, kBlack);
  if (isGroup) {
    char title[32];
    std::snprintf(title, sizeof title, "Gruppe:%d", row);
    // A group row shows its number and then the texts of the troop its list entry names, so it
    // needs three lines where a troop row needs two.
    text.centred(title, 2, 5, 195, 18);
    text.centred(troop_text(*t), 2, 18, 195, 33);
    text.centred(troop_name(*t), 2, 33, 195, 48);
  } else {
    text.centred(troop_text(*t), 2, 5, 195, 18);
    text.centred(troop_name(*t), 2, 18, 195, 33);
  }
}

void reset_deployment_drawing() {
  std::fill(std::begin(memberBoxes), std::end(memberBoxes), DeployRect{});
  std::fill(std::begin(memberBoxTroops), std::end(memberBoxTroops), 0);
  // A count of 0 means no valid boxes; entries at or beyond the count may otherwise hold values of
  // an earlier group.
  memberBoxCount = 0;
}
