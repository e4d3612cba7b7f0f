// The evaluation of the last battle (`MissionAus`): per realm column the troops, strengths and
// losses by category row, the items and gold won, the points, and who won, in points or percent.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "battle/control/gh2_schiri.h"
#include "battle/control/player_loot.h"
#include "battle/control/player_table.h"
#include "battle/control/realm_hostility.h"
#include "battle/troops/item_table.h"
#include "campaign/campaign.h"
#include "core/init_globals.h"
#include "render/primitives/lines.h"
#include "ui/menu/callback_draw.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_access.h"
#include "ui/menu/menu_pictures.h"
#include "ui/menu/mission_screens.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/text_row.h"

namespace gdi = plat::gdi;

int32_t evaluationPercent = 0;

namespace {

constexpr int kColumns = kSideGroups;
constexpr int32_t kColumnRealm[3] = {1, 4, 3};  // column 3: every other realm
constexpr int32_t kSpanLeft[kColumns] = {195, 405, 615, 825};
constexpr int32_t kSpanRight[kColumns] = {405, 615, 825, 935};
// Screen row y of category row r, in the order the table shows them.
constexpr std::pair<int32_t, int> kCategoryRows[] = {{180, 0}, {210, 1}, {240, 4}, {270, 5}, {300, 2}, {330, 3}};
constexpr std::pair<int32_t, const char*> kLabels[] = {
    {180, "Helden"},   {210, "Magier"},    {240, "Reiter"}, {270, "Spezial"},    {300, "Einheiten"},
    {330, "Ger\xE4t"}, {360, "Artefakte"}, {390, "Gold"},   {420, "Gesamtwert"}, {470, "Erbeutete Art."},
    {500, "Erb.Gold"}, {550, "Gesamt"},    {635, "Punkte"}};
constexpr int kLabelFont = 11, kValueFont = 12;
// A value's column reaches to the next value of its row, or this far when it is the last; a value
// keeps this gap before the next.
constexpr int32_t kValueColumn = 50, kValueGap = 4;
constexpr int32_t kCampaignCounterMin = 10, kCampaignLossMin = 1000;
constexpr int32_t kEvaluationPicture = 120;

// The block's values as the table shows them: the losses in percent of their base when asked.
struct Evaluation {
  RefereeData block;
  int32_t loss[3][kStatCategories][kColumns];  // first, second, third kind
  int32_t lossSum[3][kColumns];
  bool won[kColumns];
  int32_t slotRealm[kColumns];  // the single-player slots after the exchange (-1 none)
};

bool network_game() { return menuHooks.multiplayerOn() || menuHooks.netGameRanOrRuns(); }

void take_block(Evaluation& ev) {
  const uint8_t* net = network_game() ? menuHooks.netGameResult() : nullptr;
  if (net)
    std::memcpy(&ev.block, net, sizeof ev.block);
  else
    ev.block = *referee.GetData();
}

void take_losses(Evaluation& ev, bool percent) {
  const RefereeData& d = ev.block;
  const StatTable* kinds[3] = {&d.killedValue, &d.lostValue, &d.fledValue};
  const les16* sums[3] = {d.killedValueBySide, d.lostValueBySide, d.fledValueBySide};
  for (int k = 0; k < 3; ++k) {
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 0; r < kStatCategories; ++r) {
        const int32_t base = d.presentValue[r][c], v = (*kinds[k])[r][c];
        ev.loss[k][r][c] = percent && base != 0 ? v * 100 / base : v;
      }
      const int32_t total = d.presentValueBySide[c], v = sums[k][c];
      ev.lossSum[k][c] = percent && total != 0 ? v * 100 / total : v;
    }
  }
}

// Slot j's player moves to slot `to` when `to` holds a player of another realm.
void exchange_for(Evaluation& ev, int to, int32_t realm) {
  if (ev.slotRealm[to] < 0 || ev.slotRealm[to] == realm) return;
  for (int j = 0; j < kColumns; ++j) {
    if (j == to || ev.slotRealm[j] != realm) continue;
    std::swap(ev.slotRealm[to], ev.slotRealm[j]);
    std::swap(ev.won[to], ev.won[j]);
    return;
  }
}

void take_won_flags(Evaluation& ev) {
  for (int c = 0; c < kColumns; ++c) {
    ev.won[c] = ev.block.result[c] != 0;
    const PlayerEntry* p = playerTable.GetPlayer(c);
    ev.slotRealm[c] = p ? p->value : -1;
  }
  if (network_game()) return;
  for (int c = 0; c < 3; ++c) exchange_for(ev, c, kColumnRealm[c]);
}

bool hostile(int32_t a, int32_t b) { return realmHostility[a][b] == 1; }

// Single player: a column without its realm's player shows the result of a friendly realm's column,
// else the others' column.
bool column_won(const Evaluation& ev, int c) {
  if (c == 3 || ev.slotRealm[c] == kColumnRealm[c]) return ev.won[c];
  static constexpr int kFriends[3][2] = {{1, 2}, {0, 2}, {1, 0}};
  for (int f : kFriends[c])
    if (!hostile(kColumnRealm[c], kColumnRealm[f])) return ev.won[f];
  return ev.won[3];
}

const char* column_header(int c) {
  if (!network_game()) return c < 3 ? realmNames[kColumnRealm[c]] : "Sonstige";
  if (c == 3) return nullptr;
  for (int seat = 0; seat < menuHooks.netSeatCount() && seat < 3; ++seat)
    if (menuHooks.netSeatRealmCode(seat) == kColumnRealm[c]) return menuHooks.netSeatName(seat);
  return nullptr;
}

// The prices of the items whose flags are set in a region of the player's record.
int32_t item_value(const uint8_t* flags) {
  int32_t sum = 0;
  for (int id = 0; id < kLootItemCounts && id < kItemTypes; ++id)
    if (flags[id]) sum += itemTypes[id].price;
  return sum;
}

int32_t loot_gold(const PlayerLoot& loot, size_t offset) {
  les32 v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&loot) + offset, sizeof v);
  return v;
}

// The text draw_text_row writes for a number item.
std::string value_text(const TextRowItem& item) {
  char text[32];
  std::snprintf(text, sizeof text, (item.tag & 0xFF) == 'P' ? "%d%%" : "%d", item.number);
  return text;
}

// A row of numbers in the value font. A number wider than its column (a wide face stands in for
// the game's own) would run into the next one and read as one long number: it is written in the
// label font, which keeps it within its column.
void draw_values(gdi::HDC dc, int32_t y, std::initializer_list<TextRowItem> items) {
  for (const TextRowItem* item = items.begin(); item != items.end(); ++item) {
    const int32_t next = item + 1 != items.end() ? (item + 1)->x : item->x + kValueColumn;
    const std::string text = value_text(*item);
    gdi::SIZE size{};
    const bool fits = !gdi::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size) ||
                      size.cx <= next - item->x - kValueGap;
    if (!fits) select_font(dc, kLabelFont);
    draw_text_row(dc, y, {*item});
    if (!fits) select_font(dc, kValueFont);
  }
}

void draw_column(gdi::HDC dc, const Evaluation& ev, int c) {
  const RefereeData& d = ev.block;
  const int32_t x = 20 + 210 * c;
  const int32_t tag = evaluationPercent ? 'P' : 'Z';
  for (auto [y, r] : kCategoryRows)
    draw_values(dc, y,
                {{'Z', x + 175, nullptr, d.presentCount[r][c]},
                 {tag, x + 225, nullptr, ev.loss[1][r][c]},
                 {tag, x + 275, nullptr, ev.loss[0][r][c]},
                 {tag, x + 325, nullptr, ev.loss[2][r][c]}});
  const PlayerLoot& loot = playerLoot[c];
  const int32_t given = item_value(loot.itemCount), taken = item_value(loot.other);
  draw_values(dc, 360, {{'Z', x + 175, nullptr, given}, {'Z', x + 275, nullptr, taken}});
  draw_values(dc, 390, {{'Z', x + 175, nullptr, loot_gold(loot, 300)}, {'Z', x + 275, nullptr, loot_gold(loot, 308)}});
  draw_values(dc, 420,
              {{'Z', x + 175, nullptr, d.presentValueBySide[c]},
               {tag, x + 225, nullptr, ev.lossSum[1][c]},
               {tag, x + 275, nullptr, ev.lossSum[0][c]},
               {tag, x + 325, nullptr, ev.lossSum[2][c]}});
  draw_text_row(dc, 470, {{'Z', x + 175, nullptr, taken}});
  draw_text_row(dc, 500, {{'Z', x + 175, nullptr, loot_gold(loot, 304)}});
  draw_text_row(dc, 620, {{'Z', x + 175, nullptr, d.valueBalanceBySide[c]}});
}

void draw_evaluation_texts(gdi::HDC dc) {
  Evaluation ev{};
  take_block(ev);
  take_losses(ev, evaluationPercent != 0);
  take_won_flags(ev);
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::SetTextColor(dc, kCallbackBlack);
  select_font(dc, kLabelFont);
  for (auto [y, label] : kLabels) draw_text_row(dc, y, {{'T', 30, label}});
  select_font(dc, kValueFont);
  for (int c = 0; c < kColumns; ++c) {
    if (ev.block.presentValueBySide[c] == 0) continue;
    draw_column(dc, ev, c);
    if (const char* header = column_header(c))
      draw_text_in(dc, header, kSpanLeft[c], 81, kSpanRight[c], 106, kTextCentred, kCallbackBlack);
    if (network_game() && c == 3) continue;
    const bool won = network_game() ? ev.won[c] : column_won(ev, c);
    draw_text_in(dc, won ? "Gewonnen" : "Verloren", kSpanLeft[c], 645, kSpanRight[c], 670, gdi::DT_SINGLELINE,
                 kCallbackBlack);
  }
}

void draw_evaluation_pictures() {
  draw_frame_box(360, 20, 674, 50, 5, 3);
  draw_frame_box(180, 80, 1000, 105, 5, 3);
  place_menu_picture(menu_entry_any(kEvaluationPicture), 135, 35);
  draw_frame_box(25, 617, 1000, 670, 5, 3);
  draw_frame_box(25, 170, 148, 585, 5, 3);
  for (int32_t x : {182, 392, 597, 808}) draw_line16(x, 620, x, 667, 0);
}

// In a campaign a battle that cost another column far more than the player's counts as a mission.
void count_campaign_missions() {
  const RefereeData& d = *referee.GetData();
  if (!campaign.IsActive() || d.troopCount[0] <= kCampaignCounterMin) return;
  auto lost = [&d](int c) { return static_cast<int32_t>(d.killedValueBySide[c]) + d.fledValueBySide[c]; };
  for (int c = 1; c < kColumns; ++c)
    if (lost(c) > kCampaignLossMin && lost(c) > 3 * lost(0)) campaign.CountMission();
}

void show_mode() {
  menu_set_edit_text(0, evaluationPercent ? "Missionsauswertung in Prozent" : "Missionsauswertung in Punkten");
}

}  // namespace

void MissionAus(int32_t type, MenuElement* element, intptr_t a, int32_t) {
  if (type == 0) {
    // The screen's buttons share the callback: only the edit field's refresh enters the screen, so
    // a battle counts as a mission once.
    MenuEdit* e = menu_record<MenuEdit>(element, MENU_EDIT);
    if (!e) return;
    evaluationPercent = 0;
    show_mode();
    e->fontWord = (e->fontWord & 0xFF) | 12;
    count_campaign_missions();
  } else if (type == 2) {
    evaluationPercent = !evaluationPercent;
    show_mode();
  } else if (type == 1) {
    if (a == 0)
      draw_evaluation_pictures();
    else
      draw_evaluation_texts(reinterpret_cast<gdi::HDC>(a));
  }
}
