// The popup pages of the command bar: the game menu and its sub-pages, the chat line, a troop's
// formations and battle group, and the buying and upgrading lists of the camp screens.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"
#include "core/sound_system.h"
#include "ui/battle/command_pages.h"
#include "ui/battle/hooks.h"
#include "ui/battle/interface_words.h"

namespace {

constexpr int kPopupRight = 700;  // a popup further right opens left of the pointer
constexpr int kPopupGap = 42;     // the popup's distance right of the pointer
constexpr int kPopupLeftShift = 192;
constexpr int kPopupBottom = 760;  // a longer page is pushed up to end here
constexpr int kListWidth = 200;
constexpr int kOfferWidth = 250;
constexpr int kChatWidth = 300;
constexpr int kFirstGroupPage = 101;
constexpr int kLastGroupPage = 110;
constexpr int kRaisePage = 112;
constexpr uint32_t kAreasShown = 0x200;  // uiFlags
constexpr uint32_t kMusicPaused = 0x10;  // soundFlags
constexpr uint32_t kEffectsMuted = 0x1;  // soundFlags
constexpr uint32_t kGridShadows = 0x40;  // runFlags

bool opens_at_pointer(int page) { return page == 0 || page == 15 || page == 100 || page > kLastGroupPage; }

void formations_page(RowWriter& w, const Troop& t) {
  w.row(22);
  w.row(23);
  w.row(24);
  if (t.figureCount > 2) w.row(25);
  if (t.figureCount > 5) w.row(26);
  if (t.figureCount > 8) w.row(27);
  w.row(28);
  w.row(29);
}

void battle_group_page(RowWriter& w, int troop) {
  w.row(group_leader_of(troop) == troop ? 43 : 14);
  for (int action : {44, 45, 80, 81, 82, 83, 84, 85}) w.row(action);
}

void game_menu_page(RowWriter& w) {
  w.row(52);
  w.row(53);
  if (troopsHooks.multiplayerOn()) {
    w.row(56);
  } else {
    w.row(54);
    w.row(55);
  }
  w.row((uiFlags.load() & kAreasShown) ? 71 : 70);
}

void options_page(RowWriter& w) {
  const uint32_t sound = soundFlags.load();
  w.row((sound & kMusicPaused) ? 59 : 60);
  w.row((sound & kEffectsMuted) ? 61 : 62);
  w.row((runFlags.load() & kGridShadows) ? 68 : 67);
}

// Buying groups: the camp's catalogue categories, or in a campaign the shop groups after the
// replenishing row for a troop of the management screen that has lost figures.
void buying_groups_page(RowWriter& w) {
  if (!battleUiHooks.campaignActive()) {
    const int n = battleUiHooks.campCategoryCount();
    for (int i = 0; i < n; ++i) w.row(87, kListWidth, battleUiHooks.campCategoryName(i), kFirstGroupPage + i);
    return;
  }
  const Troop* managed = troop_at(battleUiHooks.managedTroop());
  if (managed && managed->figureCount < managed->fullStrength) w.row(72, kListWidth);
  const int n = battleUiHooks.shopGroupCount();
  for (int i = 0; i < n; ++i) w.row(87, kListWidth, battleUiHooks.shopGroupName(i), kFirstGroupPage + i);
}

const char* offer_format(int unitKind) {
  switch (unitKind) {
    case 53:
    case 55:
    case 57:
    case 59: return "% 4d Magier / %s";
    case 36:
    case 38:
    case 40: return "% 4d Priester / %s";
    case 27:
    case 29:
    case 31: return "% 4d Orden / %s";
    default: return "% 4d  %s";
  }
}

void offers_page(CCommandBar& bar, RowWriter& w, int group) {
  const bool campaign = battleUiHooks.campaignActive();
  const int n = campaign ? battleUiHooks.shopEntryCount(group) : battleUiHooks.campEntryCount(group);
  for (int i = 0; i < n; ++i) {
    const int32_t arg = group * 65536 + i;
    if (!campaign) {
      w.row(88, kOfferWidth, battleUiHooks.campEntryName(group, i), arg);
      continue;
    }
    int32_t price = 0, kind = 0;
    const char* name = nullptr;
    if (!battleUiHooks.shopEntry(group, i, &price, &kind, &name)) break;
    const int slot = bar.buttonCount.load();
    if (slot >= kMaxButtons) break;
    std::snprintf(bar.rowLabels[slot], kRowLabelSize, offer_format(kind), std::abs(price), name ? name : "");
    w.row(88, kOfferWidth, bar.rowLabels[slot], arg);
  }
}

void raise_values_page(RowWriter& w) {
  const Troop* managed = troop_at(battleUiHooks.managedTroop());
  if (!managed) return;
  w.row(74, kListWidth);
  if (managed->rangedKind) w.row(75, kListWidth);
  w.row(76, kListWidth);
}

void chat_page(CCommandBar& bar, RowWriter& w) {
  chatLine[0] = '\0';
  bar.chatEntry = 1;
  w.row(0, kChatWidth);
}

// Drops the popup's text rows; the icons keep their order.
void remove_rows(CCommandBar& bar) {
  const int n = bar.buttonCount.load();
  const auto end =
      std::remove_if(bar.buttons, bar.buttons + n, [](const CommandButton& b) { return b.kind == kTextRow; });
  bar.buttonCount = static_cast<int32_t>(end - bar.buttons);
}

// Moves every text row up so that the page ends at kPopupBottom.
void push_up(CCommandBar& bar, int32_t by) {
  const int n = bar.buttonCount.load();
  for (int i = 0; i < n; ++i) {
    CommandButton& b = bar.buttons[i];
    if (b.kind != kTextRow) continue;
    b.y -= by;
    b.hotTop -= by;
    b.hotBottom -= by;
  }
}

}  // namespace

void CCommandBar::BuildButtons(int32_t troop, int32_t page) {
  WorldLockGuard lock(worldLock);
  popupFade = 0;
  chatEntry = 0;
  if (opens_at_pointer(page)) {
    popupX = mouseX.load() + kPopupGap;
    popupY = mouseY.load();
  }
  if (popupX.load() > kPopupRight) popupX = mouseX.load() - kPopupLeftShift;
  remove_rows(*this);
  RowWriter w{*this, popupX.load(), popupY.load()};
  const Troop* t = troop_at(troop);
  switch (page) {
    case -1:
    case 0: add_troop_orders(*this, w, troop); break;
    case 1:
      if (t) formations_page(w, *t);
      break;
    case 2:
      if (t) battle_group_page(w, troop);
      break;
    case 15: game_menu_page(w); break;
    case 16:
      w.row(57);
      w.row(58);
      break;
    case 17: options_page(w); break;
    case 18: chat_page(*this, w); break;
    case 100: buying_groups_page(w); break;
    case kRaisePage: raise_values_page(w); break;
    default:
      if (page >= kFirstGroupPage && page <= kLastGroupPage) offers_page(*this, w, page - kFirstGroupPage);
      break;
  }
  if (w.y > kPopupBottom && buttonCount.load() > 0) push_up(*this, w.y - kPopupBottom);
}
