// The campaign's statistics: losses booked by the referee and the evaluation of the active army.
#include <algorithm>
#include <initializer_list>

#include "battle/control/gh2_schiri.h"
#include "battle/troops/troop_tables.h"
#include "campaign/campaign.h"
#include "data/unit_type.h"

namespace {

constexpr uint8_t kPlayerController = 1;

void book(int32_t* counts, int32_t* values, int column, int amount) {
  // A column outside the table is dropped, so a category from a caller cannot write past the
  // arrays.
  if (column < 0 || column >= kStatColumns) return;
  // One call is one loss; the amount is added to the value alone.
  counts[column] += 1;
  values[column] += amount;
}
void book(LossPair& pair, int amount) {
  pair.count += 1;
  pair.value += amount;
}

bool one_of(int value, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), value) != set.end(); }

// The statistics class of a unit type: heroes, mages, engines and other single figures; mounted
// and other regiments.
int stat_class(const Troop& type) {
  // Regiments are settled first, so the kinds below apply to single figures: 20 figures of group
  // class 162 give class 4, other regiments 2, and a single figure of kind 36 gives 1.
  if (type.fullStrength > 1) return type.groupClass == 162 ? 4 : 2;
  if (type.unitKind == 36) return 1;
  if (one_of(type.unitKind, {20, 21, 100})) return 0;
  if (one_of(type.unitKind, {111, 112, 32, 30, 29, 28, 27}) || type.troopClass == 31) return 3;
  return 5;
}

}  // namespace

void CCampaign::CountTroop(int /*killer*/, int troop, int /*figure*/, int amount, int category) {
  const Troop* t = troop_at(troop);
  if (!t) return;
  // Sides 3 and 11 may be led by the player; their losses then count as own losses, otherwise
  // under their own heading.
  const bool led = t->controller == kPlayerController;
  switch (t->side) {
    case 1: book(ownLossCount, ownLossValue, category, amount); break;
    case 3:
      if (led)
        book(ownLossCount, ownLossValue, category, amount);
      else
        book(dwarfLossCount, dwarfLossValue, category, amount);
      break;
    case 4: book(orcLossCount, orcLossValue, category, amount); break;
    case 11:
      // For this side the column comes from the referee's classification of the troop, not from
      // the category passed in.
      if (led)
        book(ownLossCount, ownLossValue, referee.TroopCategory(troop), amount);
      else
        book(side11Loss, amount);
      break;
    case 10: book(side10Loss, amount); break;
    default:
      // A side in neither list is not booked at all.
      if (one_of(t->side, {2, 8, 9})) book(monsterLoss, amount);
      if (one_of(t->side, {0, 5, 6, 7})) book(otherLoss, amount);
      break;
  }
}

void CCampaign::SumEvaluation() {
  // Cleared before the army is looked up, so that without an active army the evaluation shows
  // zeros.
  std::fill(std::begin(classFigures), std::end(classFigures), 0);
  std::fill(std::begin(classValues), std::end(classValues), 0);
  CArmy* army = GetActiveArmy();
  if (!army) return;
  for (ArmyUnit& u : army->GetUnits()) {
    const Troop* type = read_unit_type(0, u.unitTypeId, nullptr, nullptr, nullptr, UNIT_READ_TEMPLATE);
    // Units that have no value or strength yet are filled from their type at full strength. This
    // is written back to the army, so a later evaluation finds it in place.
    if ((u.value == 0 || u.fullStrength == 0) && type) {
      u.value = type->value;
      u.alive = u.fullStrength = type->fullStrength;
      u.category = static_cast<uint16_t>(stat_class(*type));
    }
    // A class read from a file may lie outside the columns.
    const int column = u.category < kStatColumns ? u.category : -1;
    if (column < 0) continue;
    if (u.fullStrength > 0) {
      classFigures[column] += u.alive;
      u.alive = std::min(u.alive, u.fullStrength);
      // Value counts in proportion to the living figures: a unit worth 200 with 15 of 20 alive
      // adds 150. Multiplying first keeps the precision that the integer division would lose.
      classValues[column] += u.value * u.alive / u.fullStrength;
    } else if (type) {
      // Reached when the strength is still 0 after the fill above, that is, for a type whose own
      // strength is 0; its whole value counts and no division takes place.
      classFigures[column] += type->fullStrength;
      classValues[column] += u.value;
    }
  }
}
