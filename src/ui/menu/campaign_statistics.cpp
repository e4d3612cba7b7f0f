// The campaign statistics (`Statistic`): the own army ready and lost by class, the enemies destroyed
// by realm, and the gold, losses and rating.
#include <iterator>
#include <utility>

#include "campaign/campaign.h"
#include "render/primitives/lines.h"
#include "ui/menu/callback_draw.h"
#include "ui/menu/mission_screens.h"
#include "ui/screen/text_row.h"

namespace gdi = plat::gdi;

namespace {

constexpr int kClasses = 6;
// The classes in the order the rows show them, with their labels.
constexpr std::pair<int, const char*> kClassRows[kClasses] = {{0, "Helden"},    {1, "Magier"},   {4, "Reiter"},
                                                              {2, "Einheiten"}, {3, "Ger\xE4t"}, {5, "Spezial"}};
// Row labels in the order in which `other_loss` numbers its pairs; the two must change together.
constexpr const char* kOtherRows[kClasses] = {"Untote", "D\xE4monen", "R\xE4uber", "Amazonen", "Monster", "Sonstige"};
// Each entry is x1, y1, x2, y2. The lines come in pairs, a horizontal and a vertical one, that
// form the cross of one table.
constexpr int32_t kLines[][4] = {{80, 170, 570, 170},  {180, 110, 180, 400}, {690, 145, 900, 145},
                                 {760, 100, 760, 280}, {690, 385, 900, 385}, {760, 340, 760, 530},
                                 {690, 605, 900, 605}, {760, 560, 760, 740}};

// The six loss pairs of the other realms, from shownStatistics to otherLoss.
LossPair other_loss(const CampaignHead& s, int i) {
  // Rows 0 and 1 lie as count and value side by side in shownStatistics: row 1 reads elements 2
  // and 3. Rows 2 to 5 take the named pairs, so row 2 is side10Loss.
  if (i < 2) return {s.shownStatistics[2 * i], s.shownStatistics[2 * i + 1]};
  const LossPair pairs[] = {s.side10Loss, s.side11Loss, s.monsterLoss, s.otherLoss};
  return pairs[i - 2];
}

// `counts` and `values` are indexed by class, not by row: the third row, "Reiter", reads element
// 4. Both arrays must hold kClasses values.
void enemy_block(gdi::HDC dc, const char* title, int32_t top, const int32_t* counts, const int32_t* values,
                 int32_t firstRow) {
  draw_text_row(dc, top, {{'T', 780, title}});
  draw_text_row(dc, top + 30, {{'T', 800, "Basen"}, {'T', 870, "Wert"}});
  for (int i = 0; i < kClasses; ++i) {
    const auto [cls, label] = kClassRows[i];
    draw_text_row(dc, firstRow + 20 * i,
                  {{'T', 680, label}, {'Z', 800, nullptr, counts[cls]}, {'Z', 870, nullptr, values[cls]}});
  }
}

void draw_statistics(gdi::HDC dc) {
  const CampaignHead& s = campaign;
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::SetTextColor(dc, kCallbackBlack);
  select_font(dc, 12);
  const CampaignPosition* position = campaign.CurrentPosition();
  // Without a current position only the title is left out; the tables are still drawn.
  if (position) draw_text_in(dc, position->GetTitle(), 312, 25, 712, 48, kTextCentred, kCallbackBlack);
  draw_text_row(dc, 100, {{'T', 200, "Einsatzbereit"}, {'T', 400, "Verloren"}});
  draw_text_row(dc, 130, {{'T', 200, "Basen"}, {'T', 270, "Wert"}, {'T', 400, "Basen"}, {'T', 470, "Wert"}});
  for (int i = 0; i < kClasses; ++i) {
    const auto [cls, label] = kClassRows[i];
    draw_text_row(dc, 170 + 30 * i,
                  {{'T', 80, label},
                   {'Z', 210, nullptr, s.classFigures[cls]},
                   {'Z', 290, nullptr, s.classValues[cls]},
                   {'Z', 410, nullptr, s.ownLossCount[cls]},
                   {'Z', 490, nullptr, s.ownLossValue[cls]}});
  }
  enemy_block(dc, "Vernichtete Orks", 90, s.orcLossCount, s.orcLossValue, 150);
  enemy_block(dc, "Vernichtete Zwerge", 330, s.dwarfLossCount, s.dwarfLossValue, 390);
  draw_text_row(dc, 550, {{'T', 780, "Sonstige Vernichtete"}});
  draw_text_row(dc, 580, {{'T', 800, "Basen"}, {'T', 870, "Wert"}});
  // Both sums grow in the same loop that draws the other realms, so the totals below must come
  // after it.
  int32_t ownLoss = 0, enemyLoss = 0;
  for (int i = 0; i < kClasses; ++i) {
    const LossPair p = other_loss(s, i);
    draw_text_row(dc, 610 + 20 * i,
                  {{'T', 680, kOtherRows[i]}, {'Z', 800, nullptr, p.count}, {'Z', 870, nullptr, p.value}});
    // Here `i` counts classes for the own, orc and dwarf losses but rows for `p`. The mix does no
    // harm to the sums, since all six of each are added once.
    ownLoss += s.ownLossValue[i];
    enemyLoss += s.orcLossValue[i] + s.dwarfLossValue[i] + p.value;
  }
  const CArmy* army = campaign.GetActiveArmy();
  // The totals use another font than the tables, so it is selected only after the last table row.
  select_font(dc, 13);
  const std::pair<int32_t, const char*> totals[] = {
      {530, "Gold:"}, {570, "Eigene-Verluste:"}, {610, "Feind-Verluste:"}, {650, "Bewertung:"}};
  // Without an active army the gold shows as 0. The rating is enemy losses minus own losses: 1200
  // against 500 gives 700, and it turns negative when the own losses are higher.
  const int32_t numbers[] = {army ? army->GetGold() : 0, ownLoss, enemyLoss, enemyLoss - ownLoss};
  for (size_t i = 0; i < std::size(totals); ++i)
    draw_text_row(dc, totals[i].first, {{'T', 100, totals[i].second}, {'Z', 300, nullptr, numbers[i]}});
}

}  // namespace

void Statistic(int32_t type, MenuElement*, intptr_t a, int32_t) {
  // The evaluation is summed on the refresh call, so the draw calls only read figures and do not
  // add them up anew.
  if (type == 0) return campaign.SumEvaluation();
  if (type != 1) return;
  // A nonzero `a` is the device context of the text pass; the table lines belong to the picture
  // pass, where `a` is 0.
  if (a != 0) return draw_statistics(reinterpret_cast<gdi::HDC>(a));
  for (const auto& l : kLines) draw_line16(l[0], l[1], l[2], l[3], 0);
}

const char* briefing_level_path() { return selectedLevelPath; }

void reset_mission_screens() { evaluationPercent = 0; }
