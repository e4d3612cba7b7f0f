// The troop management screen's part of the camp input step: its controls (promotion, the sale of
// the selected unit, the order), giving a carried item through the army and selling it back.
#include "battle/troops/item_use.h"
#include "battle/troops/troop_tables.h"
#include "campaign/troop_management.h"
#include "ui/battle/command_bar.h"

namespace {

constexpr int32_t kRaisePage = 112;  // the command bar's page of promotion and value raises

bool inside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

}  // namespace

std::span<const CampHelpArea> CTroopManagement::ControlHelp() const {
  static constexpr CampHelpArea kControls[] = {
      {101, 131, 169, 189, "HTR05"},
      {151, 236, 209, 304, "HTR06"},
      {51, 361, 129, 429, "HTR07"},
  };
  return kControls;
}

bool CTroopManagement::ClickControl(int32_t x, int32_t y, uint32_t& redraw) {
  redraw = 0;
  if (inside(x, y, 81, 131, 159, 189)) {
    if (CanPromote()) commandBar.BuildButtons(selectedTroop, kRaisePage);
    return true;
  }
  if (inside(x, y, 151, 236, 209, 304)) {
    if (SellSelected()) redraw = Redrawn(23);
    return true;
  }
  if (inside(x, y, 51, 361, 129, 429)) {
    if (CanAwardOrder()) redraw = AwardOrder() ? Redrawn(31) : CAMP_CARD;
    return true;
  }
  return false;
}

bool CTroopManagement::GiveCarried(int index) {
  if (!army || index < 0 || static_cast<size_t>(index) >= army->GetUnits().size()) return false;
  const ArmyUnit& u = army->GetUnit(index);
  const size_t poolSize = army->GetItems().size();
  if (dragItem < 1 || dragPoolIndex < 0 || static_cast<size_t>(dragPoolIndex) >= poolSize) return false;
  if (u.troopSlot.get() >= kRegimentSlots || (u.items[0] != 0 && u.items[1] != 0)) return false;
  if (!may_use_item(u.troopSlot.get(), dragItem)) return false;
  army->GiveItem(index, dragPoolIndex);
  return army->GetItems().size() < poolSize;
}

void CTroopManagement::SellCarried() {
  if (army && dragItem >= 1 && dragPoolIndex >= 0 && static_cast<size_t>(dragPoolIndex) < army->GetItems().size() &&
      army->GetItem(dragPoolIndex) == dragItem)
    SellItem(dragPoolIndex);
}

void CTroopManagement::Refresh() {
  SyncGold();
  orderLit = CanAwardOrder();
}
