// One input step of a camp screen: glides of the roster panel and the item column, the help line,
// carrying and dropping items, scrolling, sorting, the card's controls and the buttons.
#include "campaign/camp_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/globals.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "core/text_table.h"
#include "display/dxdriver.h"
#include "display/screenshot.h"
#include "platform/window/input.h"
#include "ui/battle/command_bar.h"
#include "ui/screen/modal_dialog.h"
#include "view/cursor.h"
#include "view/level_inputs.h"

namespace {

constexpr uint32_t kPointerOverButton = 0x4;  // uiFlags: the pointer is over a command bar button
constexpr int32_t kThumbDrag = 1, kRosterDrag = 2, kItemScroll = 4;
constexpr int32_t kShopPage = 100;
constexpr int32_t kArrowStep = 5;

bool within(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}
bool on_roster(int32_t x, int32_t y) { return within(x, y, 40, 506, screenWidth - 40, 746); }
bool on_scroll_bar(int32_t y) { return (y >= 481 && y <= 504) || (y >= 743 && y <= 766); }

constexpr CampHelpArea kSortAreas[] = {
    {2, 541, 29, 569, "SORTFERN"},   {2, 586, 29, 614, "SORTGERA"},   {2, 631, 29, 659, "SORTREIT"},
    {987, 541, -1, 569, "SORTINFR"}, {987, 586, -1, 614, "SORTMAGI"}, {987, 631, -1, 659, "SORTHELD"},
};
constexpr CampHelpArea kButtonAreas[] = {
    {181, 441, 249, 479, "HTR02"},
    {291, 441, 789, 479, "HTR03"},
};
constexpr CampHelpArea kExitArea = {811, 441, 889, 479, nullptr};

bool in_area(const CampHelpArea& a, int32_t x, int32_t y) {
  return within(x, y, a.left, a.top, a.right < 0 ? screenWidth - 1 : a.right, a.bottom);
}

// The next multiple of `unit` from `pos` in the glide's direction, approached by `step`.
int32_t glide(int32_t pos, int32_t unit, int32_t momentum, int32_t step) {
  const int32_t below = pos - pos % unit;
  if (momentum < 1) return std::min(pos + step, below + unit);
  return std::max(pos - step, below);
}

// The help line shows `text`: redrawn only when its text changes (a redraw asks for the
// next input step at once, so a pointer resting on a help area would otherwise never be polled again).
uint32_t show_help(const char* text) {
  if (text == nullptr) text = "";
  if (std::strncmp(campHelpText, text, sizeof campHelpText - 1) == 0) return 0;
  std::snprintf(campHelpText, sizeof campHelpText, "%s", text);
  return CAMP_HELP;
}

uint32_t set_help(const char* key) { return show_help(lngTable2.LookupText(key)); }

void start_input_loop() {
  int32_t idle = 0;
  inputEvent.compare_exchange_strong(idle, 1);
}

}  // namespace

void CampInputScreen::ResetInputWords() {
  rosterMomentum = itemMomentum = 0;
  lastSelected = -1;
  previousCounter = ticksPerHundredth = 0;
}

int32_t CampInputScreen::PoolSize() const { return items ? static_cast<int32_t>(items->size()) : 0; }

int32_t CampInputScreen::RosterScroll() const { return panelScrollX[kRosterPanel]; }

void CampInputScreen::SetRosterScroll(int32_t scroll) {
  panelScrollX[kRosterPanel] = scroll;
  const int32_t range = camp_scroll_range(*this);
  rosterThumb = range < 1 ? 0 : scroll * kThumbRange / range;
}

void CampInputScreen::ThumbTo(int32_t thumb) {
  rosterThumb = std::clamp(thumb, 0, kThumbRange);
  const int32_t range = camp_scroll_range(*this);
  panelScrollX[kRosterPanel] = range < 1 ? 0 : range * rosterThumb / kThumbRange;
}

int CampInputScreen::UnitAt(int32_t x, int32_t y) const {
  const int32_t column = (panelScrollX[kRosterPanel] + x - panelX[kRosterPanel]) / kTileWidth;
  const int32_t row = (y - panelY[kRosterPanel]) / kTileHeight;
  if (column < 0 || row < 0 || row >= kTilesPerColumn) return -1;
  const int32_t index = column * kTilesPerColumn + row;
  return units && index < static_cast<int32_t>(units->size()) ? index : -1;
}

int CampInputScreen::PoolRowAt(int32_t y) const {
  const int32_t row = (panelScrollY[kItemPanel] + y - panelY[kItemPanel]) / kItemRowHeight;
  return row >= 0 && row < PoolSize() ? row : -1;
}

uint32_t CampInputScreen::Glide(bool left, bool right) {
  uint32_t redraw = 0;
  int32_t& scroll = panelScrollX[kRosterPanel];
  if (!left && !(scrollMomentum & (kRosterDrag | kItemScroll))) {
    if (scroll % kTileWidth != 0) {
      SetRosterScroll(glide(scroll, kTileWidth, rosterMomentum, ScrollStep(scrollMomentum & kThumbDrag)));
      redraw |= CAMP_ROSTER;
    }
    scrollMomentum &= ~kThumbDrag;
  }
  if (!right && !(scrollMomentum & (kThumbDrag | kItemScroll))) {
    if (scroll % kTileWidth != 0) {
      SetRosterScroll(glide(scroll, kTileWidth, rosterMomentum, ScrollStep(scrollMomentum & kRosterDrag)));
      redraw |= CAMP_ROSTER;
    }
    scrollMomentum &= ~kRosterDrag;
  }
  int32_t& itemScroll = panelScrollY[kItemPanel];
  if (!right && !(scrollMomentum & (kThumbDrag | kRosterDrag))) {
    if (itemScroll % kItemRowHeight != 0) {
      itemScroll = glide(itemScroll, kItemRowHeight, itemMomentum, ScrollStep(scrollMomentum & kItemScroll) / 2);
      redraw |= CAMP_ITEMS;
    }
    scrollMomentum &= ~kItemScroll;
  }
  return redraw;
}

bool CampInputScreen::OnUpArrow(int32_t x, int32_t y) const {
  const int32_t centre = panelX[kItemPanel] + panelWidth[kItemPanel] / 2, top = panelY[kItemPanel];
  return std::abs(x - centre) < 15 && y > top - 30 && y < top;
}

bool CampInputScreen::OnDownArrow(int32_t x, int32_t y) const {
  const int32_t centre = panelX[kItemPanel] + panelWidth[kItemPanel] / 2;
  const int32_t bottom = panelY[kItemPanel] + kItemWindowHeight;
  return std::abs(x - centre) < 15 && y > bottom && y < bottom + 30;
}

bool CampInputScreen::InItemWindow(int32_t x, int32_t y) const {
  return x > panelX[kItemPanel] && x < panelX[kItemPanel] + panelWidth[kItemPanel] && y > panelY[kItemPanel] &&
         y < panelY[kItemPanel] + kItemWindowHeight;
}

bool CampInputScreen::InCard(int32_t x, int32_t y, int32_t inset) const {
  return x > panelX[kCardPanel] + inset && x < panelX[kCardPanel] + panelWidth[kCardPanel] &&
         y > panelY[kCardPanel] + inset && y < panelY[kCardPanel] + panelHeight[kCardPanel];
}

uint32_t CampInputScreen::Help(int32_t x, int32_t y) {
  // The shop's popup lies over the help bar: a help text would show only in part beside it, and
  // the areas under the popup are not what the pointer points at.
  if (commandBar.buttonCount.load() > 0) return show_help("");
  for (const CampHelpArea& a : kSortAreas)
    if (in_area(a, x, y)) return set_help(a.key);
  for (const CampHelpArea& a : kButtonAreas)
    if (in_area(a, x, y)) return set_help(a.key);
  if (in_area(kExitArea, x, y)) return set_help(ExitHelp());
  if (within(x, y, 876, 51, 984, 411)) {
    const int row = PoolRowAt(y);
    if (row < 0) return set_help("HTR04");
    char key[16];
    std::snprintf(key, sizeof key, "DING%d", (*items)[static_cast<size_t>(row)]);
    return show_help(lngTable1.LookupText(key));
  }
  for (const CampHelpArea& a : ControlHelp())
    if (in_area(a, x, y)) return set_help(a.key);
  if (within(x, y, 40, 506, 984, 746)) return set_help("HTR08");
  if ((y >= 481 && y <= 504) || (y >= 748 && y <= 766)) return set_help("HTR09");
  if (InCard(x, y, 0)) return set_help("HTR10");
  if (OnUpArrow(x, y) || OnDownArrow(x, y)) return set_help("HTR11");
  if (!campHelpText[0]) return 0;
  campHelpText[0] = 0;
  return CAMP_HELP;
}

uint32_t CampInputScreen::Carry(int32_t x, int32_t y, bool left) {
  if (left) {
    const bool nearRight = x >= screenWidth - 150;
    int32_t& itemScroll = panelScrollY[kItemPanel];
    const int32_t height = PoolSize() * kItemRowHeight;
    if (dragItem >= 0 && nearRight && y < 20 && itemScroll > 0) {
      itemScroll -= ScrollStep(false);
      start_input_loop();
      return CAMP_CARRIED | CAMP_ROSTER;
    }
    if (dragItem >= 0 && nearRight && y >= screenHeight - 20 && itemScroll + screenHeight - 42 < height) {
      itemScroll += ScrollStep(false);
      start_input_loop();
      return CAMP_CARRIED | CAMP_ROSTER;
    }
    ScrollStep(true);
    return CAMP_CARRIED;
  }
  if (dragItem < 0) return 0;
  if (on_roster(x, y)) {
    const int index = UnitAt(x, y);
    if (index >= 0) {
      selectedIndex = index;
      selectedTroop = (*units)[static_cast<size_t>(index)].troopSlot.get();
      GiveCarried(index);
    }
  } else if (InCard(x, y, 0) && SelectedUnit()) {
    GiveCarried(selectedIndex);
  } else if (within(x, y, 181, ShopDropTop(), 259, 499)) {
    SellCarried();
  }
  dragItem = -1;
  dragMode = 0;
  dragSprite = nullptr;
  const uint32_t redraw = CAMP_ROSTER | CAMP_ITEMS | CAMP_CARD;
  DrawLists(redraw);
  return redraw;
}

int32_t CampInputScreen::Click(int32_t x, int32_t y) {
  commandBar.buttonCount = 0;
  const int32_t dx = mouseDeltaX.load();
  if ((scrollMomentum & kThumbDrag) || (dx != 0 && on_scroll_bar(y) && x > rosterThumb + 30 && x < rosterThumb + 60)) {
    ThumbTo(rosterThumb + dx);
    if (dx != 0) rosterMomentum = -dx;
    scrollMomentum |= kThumbDrag;
    return CAMP_ROSTER;
  }
  if (on_scroll_bar(y) && !(scrollMomentum & (kRosterDrag | kItemScroll))) {
    const bool back = x < rosterThumb + 30;
    ThumbTo(rosterThumb + (back ? -kArrowStep : kArrowStep));
    rosterMomentum = back ? kArrowStep : -kArrowStep;
    return CAMP_ROSTER;
  }
  if (OnUpArrow(x, y) || OnDownArrow(x, y)) {
    const bool up = OnUpArrow(x, y);
    panelScrollY[kItemPanel] += up ? -kArrowStep : kArrowStep;
    itemMomentum = up ? kArrowStep : -kArrowStep;
    scrollMomentum |= kItemScroll;
    return CAMP_ITEMS;
  }
  for (int kind = 0; kind < 6; ++kind) {
    if (!in_area(kSortAreas[kind], x, y)) continue;
    Sort(kind);
    DrawLists(CAMP_ROSTER);
    return CAMP_ROSTER;
  }
  if (InItemWindow(x, y)) {
    const int row = PoolRowAt(y);
    if (row < 0) return 0;
    PickPoolItem(row);
    DrawLists(CAMP_CARRIED | CAMP_ITEMS);
    return CAMP_CARRIED | CAMP_ITEMS;
  }
  if (uint32_t redraw = 0; ClickControl(x, y, redraw)) return static_cast<int32_t>(redraw);
  const int32_t cardRight = panelX[kCardPanel] + panelWidth[kCardPanel];
  const int32_t cardBottom = panelY[kCardPanel] + panelHeight[kCardPanel];
  if (x > panelX[kCardPanel] + 15 && x < cardRight && y > panelY[kCardPanel] + 15 && y < panelY[kCardPanel] + 45 &&
      SelectedUnit()) {
    NameSelected();
    return Redrawn(31);
  }
  if (x > cardRight - 120 && x < cardRight && y > cardBottom - 120 && y < cardBottom) {
    if (TakeFirstItem()) return Redrawn(15);
  }
  if (on_roster(x, y)) return SelectAt(x, y);
  if (within(x, y, 811, 441, 889, 479)) {
    gameMode = GM_NONE;
    return -1;
  }
  if (within(x, y, 172, 419, 281, 467)) commandBar.BuildButtons(-1, kShopPage);
  return 0;
}

uint32_t CampInputScreen::Redrawn(uint32_t flags) {
  DrawLists(flags);
  return flags;
}

uint32_t CampInputScreen::SelectAt(int32_t x, int32_t y) {
  dragItem = -1;
  const int index = UnitAt(x, y);
  if (index < 0) {
    selectedIndex = selectedTroop = -1;
    return 0;
  }
  const int32_t before = selectedTroop;
  selectedIndex = index;
  selectedTroop = (*units)[static_cast<size_t>(index)].troopSlot.get();
  if (selectedTroop == before) return 0;
  DrawLists(CAMP_ROSTER);
  return CAMP_ROSTER;
}

void CampInputScreen::NameSelected() {
  int32_t slot = SelectedUnit()->troopSlot.get();
  run_modal_dialog(naming_dialog_proc, &slot);
  // The level loader takes the roster unit's name: the name goes there as well as into the troop.
  if (dialogResult == 1 && SelectedUnit()) RenameSelected(troops[slot]->text);
}

uint32_t CampInputScreen::RightDrag(int32_t x, int32_t y) {
  if (!within(x, y, 0, 506, screenWidth, 746)) {
    const int32_t dy = mouseDeltaY.load();
    if (dy != 0 && InItemWindow(x, y)) {
      panelScrollY[kItemPanel] -= dy;
      itemMomentum = dy;
      scrollMomentum |= kItemScroll;
      return CAMP_ITEMS;
    }
    if (InCard(x, y, 0)) {
      selectedIndex = selectedTroop = dragItem = -1;
      DrawLists(CAMP_CARD | CAMP_ROSTER);
    }
    return 0;
  }
  const int32_t dx = mouseDeltaX.load();
  const int32_t range = camp_scroll_range(*this);
  SetRosterScroll(range < 1 ? 0 : std::clamp(RosterScroll() - dx, 0, range - 1));
  if (dx != 0) rosterMomentum = dx;
  scrollMomentum |= kRosterDrag;
  return CAMP_ROSTER;
}

void CampInputScreen::HandleEvent(int32_t) {
  menuCursorGraphic = 2;
  Refresh();
  if ((scrollMomentum & 7) == 7) scrollMomentum = 0;
  const int32_t x = mouseX.load(), y = mouseY.load();
  // The pointer is drawn where the menu cursor stands: it follows the camp's own poll, or it would
  // stay at the menu's last click.
  menuCursorX = x;
  menuCursorY = y;
  const bool left = leftButton.load() != 0, right = rightButton.load() != 0;
  uint32_t redraw = Glide(left, right);
  redraw |= Help(x, y);
  if (dragMode) {
    redraw |= Carry(x, y, left);
  } else if (!(uiFlags.load() & kPointerOverButton)) {
    if (left) {
      const int32_t r = Click(x, y);
      if (r < 0) return;
      redraw |= static_cast<uint32_t>(r);
    } else if (right) {
      redraw |= RightDrag(x, y);
    }
  }
  if (fullScreen && (x < 2 || x >= screenWidth - 1 || y < 2 || y >= screenHeight - 1))
    plat::SetCursorPos(std::clamp(x, 2, screenWidth - 2), std::clamp(y, 2, screenHeight - 2));
  if (selectedIndex != lastSelected && !(redraw & CAMP_CARD)) {
    redraw |= CAMP_CARD;
    DrawLists(redraw);
  }
  lastSelected = selectedIndex;
  Refresh();
  Present(redraw);
  capture_requested_front();
}

void CampInputScreen::Present(uint32_t redraw) {
  if (redraw == 0 && commandBar.buttonCount.load() > 0) redraw = CAMP_HELP;
  if (redraw == 0) {
    passTicks = 10;
    if (RosterScroll() % kTileWidth != 0 || panelScrollY[kItemPanel] % kItemRowHeight != 0) start_input_loop();
    draw_cursor(CURSOR_MOVE_MENU);
    return;
  }
  const int32_t bottom = PoolSize() * kItemRowHeight - 370;
  panelScrollY[kItemPanel] = std::clamp(panelScrollY[kItemPanel], 0, std::max(0, bottom));
  const bool hadButtons = commandBar.buttonCount.load() > 0;
  Draw(redraw);
  if (hadButtons && commandBar.buttonCount.load() == 0) {
    DrawLists(CAMP_ROSTER | CAMP_ITEMS | CAMP_CARD);
    Draw(CAMP_ALL_BUT_BACKGROUND);
  }
  start_input_loop();
}
