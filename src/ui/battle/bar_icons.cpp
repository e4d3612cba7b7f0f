// The command bar's button list and the bottom panel's icons for the troop it shows.
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"
#include "data/lib_sprite.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/command_pages.h"
#include "view/level_inputs.h"

namespace {

constexpr int kFullWidth = 1024;
constexpr int kFullHeight = 768;
constexpr int kPanelRows = 128;
constexpr int kIconSide = 59;
constexpr int kSmallIconSide = 25;
constexpr int kNoPicture = -1;
constexpr int kFormationMinFigures = 4;  // more than 3 figures
constexpr uint8_t kAirborne = 0x08;      // figure flag bit 3

// Two coordinate systems: x and y count from the panel's corner, while left and rise give a
// rectangle on the screen. A picture at y 10 with rise 118 starts in the same place, as the two
// add up to the panel's 128 rows.
struct Icon {
  int x, y;        // draw position in the panel
  int left, rise;  // hit rectangle: left, and its top as rows above the screen's bottom
  int side;
  int action;
  int picture, pictureHot;
};

// The formation icons of a troop that does not move as one block and has more than 3 figures.
constexpr Icon kFormationIcons[] = {
    {295, 0, 295, 128, kIconSide, 22, 10062, 10070},  {363, 10, 363, 118, kIconSide, 23, 10063, 10071},
    {431, 5, 431, 123, kIconSide, 24, 10064, 10072},  {499, 20, 499, 108, kIconSide, 25, 10065, 10073},
    {567, 15, 567, 113, kIconSide, 26, 10066, 10074}, {640, 5, 640, 123, kIconSide, 27, 10067, 10075},
    {708, 12, 708, 116, kIconSide, 28, 10068, 10076}, {295, 65, 295, 63, kIconSide, 29, 10069, 10077},
};
// With no hot picture, hovering shows the plain one with draw_icon's red outline.
constexpr Icon kBattleGroupIcon = {383, 84, 383, 44, kIconSide, 14, 10603, kNoPicture};
// The six keys of the unit groups, always shown.
constexpr Icon kGroupKeys[] = {
    {210, 11, 210, 117, kSmallIconSide, 35, kNoPicture, 10051},
    {238, 36, 238, 92, kSmallIconSide, 36, kNoPicture, 10053},
    {238, 64, 238, 64, kSmallIconSide, 37, kNoPicture, 10055},
    {210, 76, 210, 52, kSmallIconSide, 38, kNoPicture, 10057},
    {185, 69, 185, 59, kSmallIconSide, 39, kNoPicture, 10059},
    {180, 35, 180, 93, kSmallIconSide, 40, kNoPicture, 10061},
};
// The magic icons by side: Imperium, Zwerge, Orks.
constexpr Icon kImperiumMagic[] = {
    {703, 64, 708, 74, kIconSide, 30, 10000, kNoPicture}, {635, 64, 640, 74, kIconSide, 31, 10005, kNoPicture},
    {565, 64, 567, 74, kIconSide, 32, 10006, kNoPicture}, {496, 64, 499, 74, kIconSide, 32, 10007, kNoPicture},
    {419, 58, 431, 74, kIconSide, 32, 10008, kNoPicture}, {359, 64, 363, 74, kIconSide, 32, 10009, kNoPicture},
};
// The hit squares begin 10 rows above the pictures: rise 74 is panel row 54, while y is 64. The
// third and fourth icons share action 32, so the action alone does not tell them apart.
constexpr Icon kDwarfMagic[] = {
    {703, 64, 708, 74, kIconSide, 30, 10001, kNoPicture},
    {635, 64, 640, 74, kIconSide, 31, 10002, kNoPicture},
    {565, 64, 567, 74, kIconSide, 32, 10003, kNoPicture},
    {496, 64, 499, 74, kIconSide, 32, 10004, kNoPicture},
};
constexpr Icon kOrcMagic[] = {
    {703, 64, 708, 74, kIconSide, 30, 10025, kNoPicture},
    {635, 64, 640, 74, kIconSide, 31, 10017, kNoPicture},
    {565, 64, 567, 74, kIconSide, 32, 10018, kNoPicture},
    {496, 64, 499, 74, kIconSide, 32, 10021, kNoPicture},
};
// Both pictures are the same entry, so draw_icon shows no outline or other change on hover.
constexpr Icon kFireArrows = {660, 95, 660, 33, kIconSide, 20, 10019, 10019};
constexpr Icon kPlainArrows = {728, 95, 728, 33, kIconSide, 21, 10020, 10020};
// Shares its place with kLanding; add_flight_icon adds at most one of the two.
constexpr Icon kTakeOff = {660, 95, 660, 33, kIconSide, 6, 10616, 10616};
constexpr Icon kLanding = {660, 95, 660, 33, kIconSide, 9, 10617, 10617};

// Null stands for no picture or no open library, and draw_icon copes with it by drawing nothing.
const void* art(int entry) { return entry == kNoPicture || !artLib ? nullptr : lib_sprite(artLib, entry); }

// The hit rectangle's top is worked out from the present screen height: rise 128 on a 768-row
// screen gives 640.
void add_icon(CCommandBar& bar, const Icon& i) {
  bar.AddButton(i.x, i.y, i.left, screenHeight - i.rise, i.side, i.side, i.action, kIconButton, art(i.picture),
                art(i.pictureHot), 0, 0);
}

template <size_t N>
void add_icons(CCommandBar& bar, const Icon (&icons)[N]) {
  for (const Icon& i : icons) add_icon(bar, i);
}

// Magic icons arm the side-1 spells, whose effects no peer is told of: none in a network game.
void add_magic_icons(CCommandBar& bar, const Troop& t) {
  if (!t.magic || troopsHooks.multiplayerOn()) return;
  switch (t.side) {
    case 1: add_icons(bar, kImperiumMagic); break;
    case 3: add_icons(bar, kDwarfMagic); break;
    case 4: add_icons(bar, kOrcMagic); break;
    default: break;
  }
}

void add_flight_icon(CCommandBar& bar, const Troop& t) {
  const Figure* leader = member_figure(t, 0);
  // Figure 0 decides for the whole troop. On the ground it gets the take-off icon; in the air it
  // gets the landing icon only if has_landing agrees, otherwise none.
  if (!leader || !has_take_off(*leader)) return;
  if (!(leader->figureFlags & kAirborne)) {
    add_icon(bar, kTakeOff);
  } else if (has_landing(*leader)) {
    add_icon(bar, kLanding);
  }
}

// Scales a draw coordinate of the 1024 x 768 screen to a narrower one.
int32_t scaled(int32_t v, int32_t full, int32_t actual) { return actual < full ? v * actual / full : v; }

}  // namespace

bool CCommandBar::AddButton(int32_t x, int32_t y, int32_t hitLeft, int32_t hitTop, int32_t hitWidth, int32_t hitHeight,
                            int32_t action, int32_t kind, const void* picture, const void* pictureHot,
                            int32_t orderKind, int32_t arg) {
  // Icons belong to the panel and are refused while its band is off; text rows are accepted either
  // way.
  if (kind == kIconButton && !(runFlags.load() & RF_COMMAND_BAR_BAND)) return false;
  const int32_t n = buttonCount.load();
  if (n >= kMaxButtons) return false;
  uiFlags.fetch_and(~UF_COMMAND_BAR_DRAW);
  const int32_t width = screenWidth > 0 ? screenWidth : kFullWidth;
  CommandButton& b = buttons[n];
  // Clears what an earlier button left in the slot, such as its pointer state.
  b = CommandButton{};
  // On an 800-wide screen x 295 becomes 295 * 800 / 1024 = 230, rounded down. The height is
  // derived from the width as 600, which takes y 95 to 74. From a width of 1024 on nothing is
  // scaled.
  b.x = scaled(x, kFullWidth, width);
  b.y = scaled(y, kFullHeight, width * kFullHeight / kFullWidth);
  b.kind = kind;
  b.action = action;
  b.arg = arg;
  b.hotLeft = hitLeft;
  b.hotTop = hitTop;
  b.hotRight = hitLeft + hitWidth;
  b.hotBottom = hitTop + hitHeight;
  b.orderKind = orderKind;
  b.picture = picture;
  b.pictureHot = pictureHot;
  // Raised last, when the slot is complete, so the count does not cover a half-filled button.
  buttonCount = n + 1;
  return true;
}

void CCommandBar::SetTroop(int32_t troop) {
  WorldLockGuard lock(worldLock);
  buttonCount = 0;
  // A negative troop only empties the list and leaves chatEntry as it is.
  if (troop < 0) return;
  chatEntry = 0;
  // Runs before the icons are added, so when the list fills up it is the icons added last that
  // AddButton refuses.
  if (troop == activeTroop.load()) BuildButtons(troop, 0);
  const Troop* t = troop_at(troop);
  if (!t) return;
  if (!t->moveFlags && t->figureCount >= kFormationMinFigures) add_icons(*this, kFormationIcons);
  if (t->groupLink.get()) add_icon(*this, kBattleGroupIcon);
  add_icons(*this, kGroupKeys);
  add_magic_icons(*this, *t);
  if (fires_arrows(*t)) {
    add_icon(*this, kFireArrows);
    add_icon(*this, kPlainArrows);
  }
  add_flight_icon(*this, *t);
}
