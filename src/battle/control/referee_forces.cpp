// The referee's books: the deployment rules and placement counters, the force count at the battle
// start, troops that join later and the booking of lost figures with their statistics. The area
// counters count troops (by the troop's first figure), like every other counter the goals compare
// them with.
#include <algorithm>
#include <cstdarg>

#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/player_table.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_kinds.h"
#include "core/game_clock.h"

namespace {

// These values pick the row in the referee's statistics tables, which go into save games, so
// renumbering them would misread stored battles.
enum Category { CAT_HERO = 0, CAT_MAGE = 1, CAT_OTHER = 2, CAT_ENGINE = 3, CAT_CAVALRY = 4 };

bool is_artillery(const Troop& t) {
  return t.rangedKind == 7 || t.rangedKind == 27 || t.rangedKind == 28 || t.rangedKind == 29;
}

// Gives the column of the statistics tables: sides 1, 4 and 3 have their own, the others share the
// last.
int side_group(const Troop& t) {
  switch (t.side) {
    case 1: return 0;
    case 4: return 1;
    case 3: return 2;
    default: return 3;
  }
}

// Troop slots 0..799 that count: alive and neither withdrawn nor removed.
bool counts(int troop) {
  return troop_alive_now(troop) && !(troops[troop]->mapFlags & (kTroopRemoved | kTroopWithdrawn));
}

// Scales the value to the figures left, dividing first: 100 at 6 of 12 figures gives 8 * 6 = 48.
// The early return hands out the full value and keeps a zero fullStrength out of the division.
int present_value(const Troop& t) {
  const int value = t.value;
  if (t.moveFlags != 0 || t.figureCount == 1 || t.figureCount == t.fullStrength || t.fullStrength == 0) return value;
  return value / t.fullStrength * t.figureCount;
}

// The placement counter of the troop's kind.
le16* deployed_counter(DeploymentRules& r, int category, const Troop& t) {
  // The category decides first; what is left is split by class, workers before cavalry, so a troop
  // is booked under one counter.
  switch (category) {
    case CAT_HERO: return &r.deployedHeroes;
    case CAT_MAGE: return &r.deployedMages;
    case CAT_ENGINE: return is_artillery(t) ? &r.deployedArtillery : &r.deployedLargeEngines;
    default: break;
  }
  if (t.troopClass == kWorkerClass) return &r.deployedWorkers;
  if (t.groupClass == kCavalryGroupClass) return &r.deployedCavalry;
  return &r.deployedFoot;
}

void equal_engine_maxima(DeploymentRules& r) {
  const uint16_t m = std::max(r.maxArtillery.get(), r.maxLargeEngines.get());
  r.maxArtillery = m;
  r.maxLargeEngines = m;
}

}  // namespace

// The order of the tests matters: the listed unit types reach the switch only if no earlier test
// claimed them, and their troop class then makes them mage or hero. A slot not in use gives
// CAT_OTHER.
int CReferee::TroopCategory(int troop) const {
  if (!troop_in_use(troop)) return CAT_OTHER;
  const Troop& t = *troops[troop];
  if (is_hero_troop(troop)) return CAT_HERO;
  if (is_mage_troop(troop)) return CAT_MAGE;
  if (is_engine_troop(troop)) return CAT_ENGINE;
  if (t.groupClass == kCavalryGroupClass) return CAT_CAVALRY;
  switch (t.unitTypeId.get()) {
    case 259:
    case 260:
    case 264:
    case 265:
    case 266: return t.troopClass == 36 ? CAT_MAGE : CAT_HERO;
    default: return CAT_OTHER;
  }
}

void CReferee::SetDeploymentLimit(int player, int rule, ...) {
  if (player < 0 || player >= kRefereePlayers || rule < 0 || rule > 17) return;
  va_list args;
  va_start(args, rule);
  // Rules 0 and 8 to 13 need one int after the rule, and leaving it out is undefined behaviour.
  // The other rules read nothing.
  const bool takesValue = rule == 0 || (rule >= 8 && rule <= 13);
  const int value = takesValue ? va_arg(args, int) : 0;
  va_end(args);
  DeploymentRules& r = data.rules[player];
  const uint16_t v = static_cast<uint16_t>(value);
  switch (rule) {
    case 0:
      // value is a bit position: 3 gives the mask 8, which replaces the former mask.
      if (value >= 0 && value < 16) r.deployAreaMask = static_cast<uint16_t>(1u << value);
      break;
    case 1: r.maxCavalry = 0; break;
    case 2: r.maxFoot = 0; break;
    case 3: r.maxHeroes = 0; break;
    case 4: r.maxMages = 0; break;
    case 5: r.noMagic = 1; break;
    case 6: r.maxWorkers = 0; break;
    case 7: r.deployMax = 1; break;
    case 8: r.maxUnits = v; break;
    case 9: r.maxHeroes = v; break;
    case 10: r.maxMages = v; break;
    case 11: r.maxCavalry = v; break;
    case 12: r.maxFoot = v; break;
    case 13: r.maxWorkers = v; break;
    case 14: r.maxArtillery = 0; break;
    case 15: r.maxLargeEngines = 0; break;
    case 16: r.noArtilleryFire = 1; break;
    case 17: r.noMortarFire = 1; break;
    default: break;
  }
}

// Only asks and counts nothing: the total limit comes first, then the limit of the troop's kind.
// Placing the troop has to be booked with CountDeployed, or the limits do not fill.
bool CReferee::CanDeploy(int troop, int player) {
  if (player < 0 || player >= kRefereePlayers || !troop_in_use(troop)) return false;
  const DeploymentRules& r = data.rules[player];
  const Troop& t = *troops[troop];
  if (r.deployedUnits >= r.maxUnits) return false;
  switch (TroopCategory(troop)) {
    case CAT_HERO: return r.deployedHeroes < r.maxHeroes;
    case CAT_MAGE: return r.deployedMages < r.maxMages;
    case CAT_ENGINE:
      return is_artillery(t) ? r.deployedArtillery < r.maxArtillery : r.deployedLargeEngines < r.maxLargeEngines;
    default: break;
  }
  // A worker below its own limit still has to pass the cavalry or foot limit below.
  if (t.troopClass == kWorkerClass && r.deployedWorkers >= r.maxWorkers) return false;
  if (t.groupClass == kCavalryGroupClass) return r.deployedCavalry < r.maxCavalry;
  return r.deployedFoot < r.maxFoot;
}

bool CReferee::MustDeployAll(int player) const {
  return player >= 0 && player < kRefereePlayers && data.rules[player].deployMax != 0;
}

void CReferee::CountDeployed(int troop, int player) {
  if (player < 0 || player >= kRefereePlayers || !troop_in_use(troop)) return;
  DeploymentRules& r = data.rules[player];
  r.deployedUnits += 1;
  *deployed_counter(r, TroopCategory(troop), *troops[troop]) += 1;
}

// Finds the counter from the troop's present kind, so the troop must still be in use and of the
// same kind as at CountDeployed. The counters are unsigned and stop at 0, where a further step
// would wrap to 65535.
void CReferee::UncountDeployed(int troop, int player) {
  if (player < 0 || player >= kRefereePlayers || !troop_in_use(troop)) return;
  DeploymentRules& r = data.rules[player];
  if (r.deployedUnits > 0) r.deployedUnits -= 1;
  le16* c = deployed_counter(r, TroopCategory(troop), *troops[troop]);
  if (*c > 0) *c -= 1;
}

uint16_t CReferee::GetDeployMask(int player) const {
  return player >= 0 && player < kRefereePlayers ? data.rules[player].deployAreaMask.get() : 0;
}

uint16_t CReferee::GetPlayerWord(int player) const {
  return player >= 0 && player < kRefereePlayers ? data.goalAreaBits[player].get() : 0;
}

void CReferee::SetSideOwner(int side, int player) {
  if (side >= 0 && side < kSideOwners && player >= 0 && player < kRefereePlayers) {
    data.sideOwner[side] = static_cast<uint8_t>(player);
  }
}

void CReferee::PrepareBattle() {
  data.decided = 0;
  for (int p = 0; p < kRefereePlayers; ++p) {
    for (int j = 0; j < data.goalCount[p] && j < kGoalSlots; ++j) {
      if (data.P_Ziele[p][j].kind == G_TIME_LIMIT) {
        data.P_Ziele[p][j].param1 = 0;
        data.result[p] = 0;
      }
    }
    equal_engine_maxima(data.rules[p]);
  }
}

// Counts the troop into its owner's area counters by its first figure, and remembers every
// figure's cell area bits.
void CReferee::AddAreaCount(int troop, int counter, int delta) {
  const int p = OwnerOf(troop);
  if (p < 0 || counter < 0 || counter >= kAreaCounters) return;
  data.areaCount[p][counter] += static_cast<int16_t>(delta);
}

// The first list entry decides which counters the troop joins, while each figure has its area bits
// remembered, for CountLoss to take the troop out again later.
void CReferee::CountIntoAreas(int p, int troop) {
  const Troop& t = *troops[troop];
  for (int m = 0; m < kMaxTroopFigures; ++m) {
    const int f = t.figureList[m];
    if (f <= 0 || f >= kFigureSlots || !figures[f]) continue;
    int col = -1;
    int row = -1;
    figure_cell(troop, f, &col, &row);
    unsigned bits = 0;
    if (cellAreas && col >= 0 && row >= 0 && col < mapWidth && row < mapHeight) {
      bits = cellAreas[row * mapWidth + col].areaBits & 0x1fff;
    }
    if (m == 0) {
      // Areas 1 to 12 have counters; a cell with only the bit of area 13 counts as no area. Bits
      // 0x5 raise counters 1 and 3, so one troop can stand in several.
      if ((bits & 0xfff) == 0) {
        data.areaCount[p][0] += 1;
      } else {
        for (int k = 0; k < 12; ++k) {
          if (bits & (1u << k)) data.areaCount[p][k + 1] += 1;
        }
      }
    }
    if (figureMotions[f]) figureMotions[f]->areaMask = static_cast<uint16_t>(bits);
  }
}

// Adds to the strength, area and statistics totals without clearing them, so they must start at
// zero. troopCount is reset between the two passes and counted anew in the second, together with
// the workers.
void CReferee::CountForces() {
  for (int t = 0; t < kRegimentSlots; ++t) {
    const int p = OwnerOf(t);
    if (!counts(t) || p < 0) continue;
    const Troop& troop = *troops[t];
    const int c = TroopCategory(t);
    const int s = side_group(troop);
    const int value = present_value(troop);
    data.troopCount[p] += 1;
    data.presentCount[c][s] += 1;
    data.strengthTotal[p] += static_cast<int16_t>(value);
    data.presentValue[c][s] += static_cast<int16_t>(value);
    data.presentValueBySide[s] += static_cast<int16_t>(value);
    CountIntoAreas(p, t);
  }
  for (int p = 0; p < kRefereePlayers; ++p) {
    data.strengthLeft[p] = data.strengthTotal[p];
    data.remainingPercent[p] = 100;
    data.troopCount[p] = 0;
    data.workersAtStart[p] = 0;
    data.workersAlive[p] = 0;
    if (data.strengthLeft[p] <= 0 || data.strengthTotal[p] <= 0) data.remainingPercent[p] = 0;
  }
  for (int t = 0; t < kRegimentSlots; ++t) {
    const int p = OwnerOf(t);
    if (!counts(t) || p < 0) continue;
    data.troopCount[p] += 1;
    if (troops[t]->troopClass == kWorkerClass) {
      data.workersAtStart[p] += 1;
      data.workersAlive[p] += 1;
    }
  }
  // Has to follow the second pass, because troopCount is zero until then and players would be
  // judged by their strength alone.
  for (int p = kRefereePlayers - 1; p >= 0; --p) {
    if (data.strengthTotal[p] <= 0 && data.troopCount[p] <= 0 && Active(p)) playerTable.RemovePlayer(p);
    equal_engine_maxima(data.rules[p]);
  }
  currentInfoLine = -1;
  ShowInfoText(0);
  data.startSeconds = gameClock.GetSeconds();
}

// Books one figure while it still exists and is still part of figureCount. Strength, experience,
// statistics and area counters change first; the goals are judged last.
void CReferee::CountLoss(int killer, int troop, int figure) {
  // Stops a figure from being booked twice; AddTroop clears the mark.
  if (figure >= 1 && figure < kFigureSlots && figureCounted[figure]) return;
  if (!troop_in_use(troop) || figure < 1 || figure >= kFigureSlots || !figures[figure]) return;
  const int p = OwnerOf(troop);
  Troop& t = *troops[troop];
  if (p >= 0 && t.troopClass == kWorkerClass) data.workersAlive[p] -= 1;
  int loss = t.value;
  // One figure's share of the troop, rounded down: 100 over 12 gives 8. With bit 0 of moveFlags
  // set, the loss is the whole value.
  if (t.fullStrength > 1 && !(t.moveFlags & 1)) loss = t.value / t.fullStrength;
  const bool killerAlive = troop_alive_now(killer);
  if (killerAlive) {
    Troop& k = *troops[killer];
    // In these two states the killer earns a tenth, rounded down: a loss of 45 gives 4.
    const int gain = (k.state == B_FERNKAMP || k.state == B_BESCHUSS) ? loss / 10 : loss;
    k.experience = static_cast<uint16_t>(k.experience + gain);
  }
  if (p >= 0) data.strengthLeft[p] -= static_cast<int16_t>(loss);
  const int s = side_group(t);
  const int c = TroopCategory(troop);
  const int16_t l = static_cast<int16_t>(loss);
  // The mark splits the books: marked figures count as fled or killed by the troop's state,
  // unmarked ones as lost, and only marked ones are passed to the campaign.
  if (figures[figure]->figureFlags & kFigureKilledMark) {
    if (t.state == B_FLUCHT_2) {
      data.fledCount[c][s] += 1;
      data.fledValue[c][s] += l;
      data.fledValueBySide[s] += l;
    } else {
      data.killedCount[c][s] += 1;
      data.killedValue[c][s] += l;
      data.killedValueBySide[s] += l;
    }
    if (killerAlive && controlHooks.campaignActive()) controlHooks.campaignCountTroop(killer, troop, figure, loss, c);
  } else {
    data.lostCount[c][s] += 1;
    data.lostValue[c][s] += l;
    data.lostValueBySide[s] += l;
  }
  // What the victim's group loses the killer's group gains, so a loss inside one group cancels
  // out.
  data.valueBalanceBySide[s] -= l;
  if (killerAlive) data.valueBalanceBySide[side_group(*troops[killer])] += l;
  figureCounted[figure] += 1;
  if (p < 0) return;
  // The last figure takes the troop with it, and so does any figure when moveFlags is set. The
  // bits remembered for this figure choose the counters, masked to areas 1 to 12 as in
  // CountIntoAreas.
  if (t.figureCount <= 1 || t.moveFlags != 0) {
    data.troopCount[p] -= 1;
    const unsigned bits = figureMotions[figure] ? figureMotions[figure]->areaMask.get() & 0xfff : 0;
    // The troop leaves its area counters, or the no-area counter it was counted in.
    if (bits == 0) data.areaCount[p][0] -= 1;
    for (int k = 0; k < 12; ++k) {
      if (bits & (1u << k)) data.areaCount[p][k + 1] -= 1;
    }
  }
  // Multiplies before dividing, so 300 of 400 gives 75 and not 0; 3 of 400 rounds down to 0.
  data.remainingPercent[p] =
      data.strengthTotal[p] == 0 ? 0 : static_cast<int16_t>(data.strengthLeft[p] * 100 / data.strengthTotal[p]);
  // Has to come last, since EventLoss reads the counters set above.
  if (lossEventsOn) HandleEvent(RE_LOSS, troop, killer);
}

void CReferee::AddTroop(int troop) {
  const int p = OwnerOf(troop);
  if (!troop_alive_now(troop) || p < 0) return;
  const Troop& t = *troops[troop];
  for (int m = 0; m < kMaxTroopFigures; ++m) {
    const int f = t.figureList[m];
    // A figure slot used before may still carry its mark, and CountLoss would then skip the new
    // figure.
    if (f > 0 && f < kFigureSlots) figureCounted[f] = 0;
  }
  data.troopCount[p] += 1;
  const int16_t value = static_cast<int16_t>(present_value(t));
  // Total and rest grow alike, so the percentage moves towards 100: 50 of 100 joined by 100 gives
  // 150 of 200, or 75.
  data.strengthTotal[p] += value;
  data.strengthLeft[p] += value;
  CountIntoAreas(p, troop);
  data.remainingPercent[p] =
      data.strengthTotal[p] == 0 ? 0 : static_cast<int16_t>(data.strengthLeft[p] * 100 / data.strengthTotal[p]);
}
