// The troop management screen between the battles of a campaign: the campaign's active army shown
// with the army camp's layout and drawing, its units changed in place (items, sales, orders,
// refills, promotions and value raises), with the army camp's input step and these controls: the
// promotion (the command bar's page 112), the sale of the selected unit and the order. The menu
// action that opens it creates the one object with `new` and keeps it in `troopManagementScreen`
// while game mode 5 runs.
#pragma once

#include <cstdint>

#include "campaign/army.h"
#include "campaign/camp_input.h"

// Command bar button kinds handled by RaiseValue.
constexpr int32_t kRaisePromotion = 73, kRaiseMelee = 74, kRaiseRanged = 75, kRaiseInitiative = 76;

class CTroopManagement : public CampInputScreen {
 public:
  // Takes the level heap, the troop tables and "grf" and fills the screen from the active army;
  // without a level heap the screen stays empty.
  CTroopManagement();
  ~CTroopManagement() override;
  CTroopManagement(const CTroopManagement&) = delete;
  CTroopManagement& operator=(const CTroopManagement&) = delete;

  // A troop for every unit of the active army (stored values capped), sorted heroes first, drawn.
  void Init();
  // False when the screen could not take the level heap (it then shows nothing).
  bool IsOpen() const { return opened; }
  int32_t GetSelectedTroop() const { return selectedTroop; }
  // Whether the selected unit may be promoted now (the command bar's page 112 is then offered).
  bool CanPromote() const;
  // Refills the selected unit's figures for value x missing / maximum gold, after a question.
  void Replenish();
  // Promotion (73) or a raise of melee (74), ranged value (75) or initiative (76) of the selected unit.
  void RaiseValue(int32_t code);
  // Sells the selected unit (not a hero or mage) after a question; true when sold.
  bool SellSelected();
  // Sells pool item `poolIndex` after a question; true when sold.
  bool SellItem(int poolIndex);
  // Whether the selected regiment may receive the order now: more than one figure, not decorated,
  // and a mission since the last order.
  bool CanAwardOrder() const;
  // Awards the order to the selected regiment after a question; true when awarded.
  bool AwardOrder();
  // Gives the carried item to unit `index` when its troop may use it and one of its first two
  // slots is empty; true when given.
  bool GiveCarried(int index) override;
  // Sells the carried item at the difficulty's price after a question.
  void SellCarried() override;
  // The price a sale of the selected unit brings, 0 when it cannot be sold.
  int32_t UnitSalePrice() const;

  CArmy* army = nullptr;
  int32_t gold = 0;  // the shown copy of the army's gold

 private:
  const char* ExitHelp() const override { return "HTR12"; }
  std::span<const CampHelpArea> ControlHelp() const override;
  bool ClickControl(int32_t x, int32_t y, uint32_t& redraw) override;
  int32_t ShopDropTop() const override { return 421; }
  // The shown gold and the order button from the army and the selection.
  void Refresh() override;
  // A troop for each army unit, its stored values capped, or the unit's values from a new troop.
  void RestoreTroops();
  void SyncGold();
  bool opened = false;
};

// The open screen, null while none is open.
extern CTroopManagement* troopManagementScreen;

// The sale price of an item after the difficulty's cut (95, 90, 80, 75 percent).
int32_t item_sale_price(int item, int difficulty);
// The sale price of a unit worth `value` with `figures` of `maxFigures` after the difficulty's cut
// (95, 75, 50, 25 percent).
int32_t unit_sale_price(int32_t value, int figures, int maxFigures, int difficulty);
// Difficulty 0..3 from bits 7 and 8 of settingsFlags.
int campaign_difficulty();
