// The deployment screen's two lists: the single troops still to deploy (rows of 66 pixels) and the
// battle groups (rows of 82 pixels), each with its scroll thumb.
#include <algorithm>
#include <cstdio>

#include "battle/control/gh2_schiri.h"
#include "battle/troops/troop_tables.h"
#include "render/primitives/lines.h"
#include "ui/battle/deployment_draw.h"
#include "ui/battle/deployment_paint.h"
#include "ui/battle/deployment_screen.h"

using namespace deploy_paint;

namespace {

constexpr int kTroopPanel = 0, kGroupPanel = 1;
constexpr int kLocalPlayer = 0;
constexpr int kTroopRowPicture = 10037, kGroupRowPicture = 10040, kThumbPicture = 10041;
constexpr int32_t kTroopRowHeight = 66, kGroupRowHeight = 82;
constexpr int32_t kListTop = 22, kTroopListBottom = 744, kGroupListBottom = 515;
constexpr int32_t kThumbTop = 17, kTroopPanelBottom = 750, kGroupPanelBottom = 520;
constexpr int32_t kTroopThumbX = 185, kGroupThumbX = 205;

struct Thumbs {
  int32_t troop, group;
};

// Limits one list's scroll to its rows and gives its thumb's offset.
int32_t limit_scroll(int32_t& scroll, int32_t rows, int32_t rowHeight, int32_t shown, int32_t track) {
  // Example for the troop list: 20 rows of 66 less the 722 shown give m = 598, so a scroll of 299
  // puts the thumb 299 * 697 / 598 = 348 pixels down. With 10 rows m is -62: the scroll returns to
  // 0, and the division below is not reached with m at or under zero.
  const int32_t m = rows * rowHeight - shown;
  if (m < 1) {
    scroll = 0;
    return 0;
  }
  scroll = std::clamp(scroll, 0, m);
  return scroll * track / m;
}

// Writes the limited scrolls back into panelScroll, so a caller must read its scroll after this
// call. The shown heights are those of the list clips: 744 - 22 = 722 and 515 - 22 = 493.
Thumbs limit_scrolls(CDeploymentScreen& s) {
  return {limit_scroll(s.panelScroll[kTroopPanel], s.troopCount, kTroopRowHeight, 722, 697),
          limit_scroll(s.panelScroll[kGroupPanel], s.groupCount, kGroupRowHeight, 493, 459)};
}

// Draws both thumbs whichever panel is being drawn and lets the clip cut them. The two panels
// overlap between x 210 and 220, and the group thumb's x of 205 lies left of its own panel's clip,
// so a thumb can reach into the other panel.
void draw_thumbs(BackTarget& back, const Thumbs& t, int32_t left, int32_t right, int32_t bottom) {
  back.clip(left, kThumbTop, right, bottom);
  draw_art(kThumbPicture, kTroopThumbX, kThumbTop + t.troop);
  draw_art(kThumbPicture, kGroupThumbX, kThumbTop + t.group);
}

// The rows of a list from its scroll: (row, y) for every row whose top lies above `bottom`.
template <typename Visit>
void for_rows(int32_t scroll, int32_t rowHeight, int32_t bottom, Visit visit) {
  // With a scroll of 100 and rows of 66 the first y is 22 - 34 = -12 and its row (100 - 12 - 22 +
  // 3) / 66 = 1; the next is y 54, row 2. The scroll must not be negative, which limit_scrolls
  // sees to.
  for (int32_t y = kListTop - scroll % rowHeight; y < bottom; y += rowHeight)
    visit((scroll + y - kListTop + 3) / rowHeight, y);
}

// for_rows runs down to the list's bottom however few entries there are, so rows past the end
// arrive here and give null, which callers take as an empty row.
const Troop* list_troop(const int32_t* list, int32_t count, int32_t row) {
  return row >= 0 && row < count && row < kDeployListSize ? troop_at(list[row]) : nullptr;
}

// Shifts the cross by the hot spot of the picture the row was drawn with, so that both lie on the
// same place; without a picture the plain x and y serve.
void cross_out(int entry, int32_t x, int32_t y) {
  const RleSprite* p = art(entry);
  if (p != nullptr) {
    x += sprite_hot_x(*p);
    y += sprite_hot_y(*p);
  }
  draw_line16(x + 5, y + 5, x + 189, y + 57, red());
  draw_line16(x + 189, y + 5, x + 5, y + 57, red());
}

}  // namespace

void draw_troop_list_panel(CDeploymentScreen& s) {
  const Thumbs thumbs = limit_scrolls(s);
  const int32_t scroll = s.panelScroll[kTroopPanel];
  {
    BackTarget back;
    if (!back.ok()) return;
    back.clip(2, kThumbTop, 220, kTroopPanelBottom);
    draw_art(kBackground, 0, 0);
    back.clip(2, kListTop, 220, kTroopListBottom);
    for_rows(scroll, kTroopRowHeight, kTroopListBottom, [&](int32_t row, int32_t y) {
      if (list_troop(s.troopList, s.troopCount, row) == nullptr) return;
      const int32_t t = s.troopList[row];
      // Three row pictures take turns by troop number, not by row: troop 7 has 10038 wherever it
      // stands in the list.
      draw_art(kTroopRowPicture + t % 3, 2, y);
      if (t == s.currentTroop) draw_outline(2, y, 194, 62, red());
      if (!referee.CanDeploy(t, kLocalPlayer)) cross_out(kTroopRowPicture + t % 3, 2, y);
    });
    draw_thumbs(back, thumbs, 2, 220, kTroopPanelBottom);
  }
  {
    const BackText text;
    text.use(kTextFont, kBlack);
    for_rows(scroll, kTroopRowHeight, kTroopListBottom, [&](int32_t row, int32_t y) {
      const Troop* t = list_troop(s.troopList, s.troopCount, row);
      if (t == nullptr) return;
      if (shows_text(*t)) {
        text.centred(troop_text(*t), 2, y + 18, 195, y + 33);
        text.centred(troop_name(*t), 2, y + 31, 195, y + 46);
      } else {
        // A name alone gets the height of both lines, 18 to 46, and so stands in their middle.
        text.centred(troop_name(*t), 2, y + 18, 195, y + 46);
      }
    });
  }
  // Texts of rows cut by the list's ends reach into the strips above and below it.
  restore(0, 0, 200, kThumbTop);
  restore(0, kTroopPanelBottom, 200, 766);
  // Must follow the two restores: kept earlier, the overhanging texts would enter the stored
  // picture.
  keep(0, 0, 220, 766);
}

void draw_group_list_panel(CDeploymentScreen& s) {
  const Thumbs thumbs = limit_scrolls(s);
  const int32_t scroll = s.panelScroll[kGroupPanel];
  {
    BackTarget back;
    if (!back.ok()) return;
    back.clip(210, kThumbTop, 460, kGroupPanelBottom);
    draw_art(kBackground, 0, 0);
    back.clip(210, kListTop, 460, kGroupListBottom);
    for_rows(scroll, kGroupRowHeight, kGroupListBottom, [&](int32_t row, int32_t y) {
      if (list_troop(s.groupList, s.groupCount, row) == nullptr) return;
      draw_art(kGroupRowPicture, 232, y);
      // The list holds group leaders, so a current troop that is a mere member outlines no row.
      if (s.groupList[row] == s.currentTroop) draw_outline(236, y + 3, 221, 70, red());
    });
    draw_thumbs(back, thumbs, 210, 460, kGroupPanelBottom);
  }
  {
    const BackText text;
    text.use(kTextFont, kBlack);
    for_rows(scroll, kGroupRowHeight, kGroupListBottom, [&](int32_t row, int32_t y) {
      const Troop* leader = list_troop(s.groupList, s.groupCount, row);
      if (leader == nullptr) return;
      char title[32];
      // The number is the place in the list, counted from 1, and not a property of the group.
      std::snprintf(title, sizeof title, "Kampfgruppe:%d", row + 1);
      text.centred(title, 232, y + 18, 453, y + 33);
      text.centred(troop_text(*leader), 232, y + 33, 453, y + 48);
      text.centred(troop_name(*leader), 232, y + 48, 453, y + 63);
    });
  }
  keep(210, kThumbTop, 460, kGroupPanelBottom);
}
