// The referee object, its flags, its reset and the goals: adding them, the opponents test and the
// goal progress of the battle view.
#include "battle/control/gh2_schiri.h"

#include <cstdarg>
#include <cstring>

#include "battle/control/player_table.h"
#include "core/game_clock.h"

CReferee referee;

// Loss events start switched on, here and after Reset. AddGoal raises flags but never clears one,
// so a raised flag stands for the goals of all players together.
uint8_t lossEventsOn = 1;
uint8_t itemGoalsOn = 0;
uint8_t areaGoalsOn = 0;
uint8_t carryGoalsOn = 0;
uint8_t timeGoalsOn = 0;
uint8_t killAllOff = 0;
uint8_t objectGoalsOn = 0;
uint8_t tutorialGoals = 0;
uint8_t infoTextOn = 0;

// The escape \366 is the one-byte Latin-1 code of ö, so the bytes do not depend on the encoding of
// the source. Fewer names than kGoalKinds would leave null pointers at the end of the table.
const char* const kGoalKindNames[kGoalKinds] = {
    "T\366teAlle",
    "T\366teProzent",
    "FindeDing",
    "BringDing",
    "ErreicheGebiet",
    "T\366teZielperson",
    "Zeit",
    "UnitMussLeben",
    "UnitErreicheGebiet",
    "AlleErreicheGebiet",
    "ZerObj",
    "SchutzObj",
    "ProzentMussLeben",
    "BetreteGebiet",
    "MinZeit",
    "KillPartei",
    "Schutze Arbeiter",
    "PulverBum",
    "tutGebietFormation",
    "tutKGegebietFormation",
    "tutGebietMagie",
    "tutUnitMagie",
    "tutOpenDoors",
    "tutArbeiterArbeit",
    "tutKampfGruppeBilden",
    "domination",
    "lzSchutzePartei",
};

namespace {

// The bit of area number n (1..13); 0 for any other number.
uint16_t area_bit(int n) { return n >= 1 && n <= 13 ? static_cast<uint16_t>(1u << (n - 1)) : 0; }

}  // namespace

// The lowest bit wins: 0x0c fails for bits 0 and 1, hits bit 2 and gives 3. An empty set also
// gives 12, so 12 does not prove that a bit was set.
int area_number(unsigned bits) {
  for (int k = 0; k <= 10; ++k) {
    if (bits & (1u << k)) return k + 1;
  }
  return 12;
}

// The deployment limits stay 0 here; their default of 800 comes from Reset.
CReferee::CReferee() {
  std::memset(&data, 0, sizeof data);
  std::memset(infoText, 0, sizeof infoText);
  std::memset(figureCounted, 0, sizeof figureCounted);
}

CReferee::~CReferee() = default;

// Leaves currentInfoLine and the player pointers alone; reset_referee clears those as well.
void CReferee::Reset() {
  std::memset(&data, 0, sizeof data);
  std::memset(infoText, 0, sizeof infoText);
  std::memset(figureCounted, 0, sizeof figureCounted);
  lossEventsOn = 1;
  itemGoalsOn = areaGoalsOn = carryGoalsOn = timeGoalsOn = 0;
  killAllOff = objectGoalsOn = tutorialGoals = infoTextOn = 0;
  infoTextDuration = 10;
  // Must follow the memset of the whole block, which would wipe the limits again. The other fields
  // of each rule keep the 0 it wrote.
  for (DeploymentRules& r : data.rules) {
    r.deployAreaMask = 0;
    for (le16* m : {&r.maxUnits, &r.maxHeroes, &r.maxMages, &r.maxCavalry, &r.maxFoot, &r.maxArtillery,
                    &r.maxLargeEngines, &r.maxWorkers}) {
      *m = 800;
    }
  }
}

void reset_referee() {
  referee.Reset();
  referee.currentInfoLine = -1;
  std::memset(referee.players, 0, sizeof referee.players);
}

// The range test comes first because it guards the index into the player table.
bool CReferee::Active(int p) const { return p >= 0 && p < kRefereePlayers && playerTable.players[p].controllerId != 0; }

int CReferee::Relation(int p, int q) const { return playerTable.GetRelation(p, q); }

int CReferee::PlayerCount() const { return static_cast<int16_t>(playerTable.count); }

// An unused troop and an owner outside the referee's players both give -1, so callers need one
// test before they index by player.
int CReferee::OwnerOf(int troop) const {
  if (!troop_in_use(troop)) return -1;
  const int owner = troops[troop]->owner;
  return owner < kRefereePlayers ? owner : -1;
}

// The extra operands are read as int, so a caller must pass int-sized values and exactly as many
// as the kind reads: two for G_TUT_DOOR, one for the other kinds listed in the first switch, none
// for the rest.
void CReferee::AddGoal(int player, int section, int kind, int subject, ...) {
  if (player < 0 || player >= kRefereePlayers || (section != 0 && section != 1)) return;
  uint8_t& count = section == 0 ? data.goalCount[player] : data.secondaryCount[player];
  // The block has eight slots per player and section: a further goal is refused.
  if (count >= kGoalSlots) return;
  // The slot number also fixes the goal's bit in the masks: the third goal gets j = 2 and bit
  // 0x04.
  const int j = count++;
  RefereeGoal& g = section == 0 ? data.P_Ziele[player][j] : data.secondaryGoals[player][j];
  // Clears the whole slot first, so operands that the kind does not set read as 0.
  g = RefereeGoal{};
  g.kind = static_cast<uint8_t>(kind);
  g.subject = static_cast<uint16_t>(subject);
  const uint16_t bit = static_cast<uint16_t>(1u << j);
  (section == 0 ? data.goalMask : data.secondaryMask)[player] |= bit;

  va_list args;
  va_start(args, subject);
  switch (kind) {
    case G_CARRY_ITEM:
    case G_TROOP_REACH_AREA:
    case G_DESTROY_OBJECT:
    case G_PROTECT_OBJECT:
    case G_ENTER_AREA:
    case G_KILL_PLAYER:
    case G_POWDER_BLAST:
    case G_TUT_AREA_FORMATION:
    case G_TUT_AREA_MAGIC:
    case G_TUT_TROOP_MAGIC:
    case G_PROTECT_PLAYER: g.param1 = static_cast<uint16_t>(va_arg(args, int)); break;
    case G_TUT_DOOR:
      g.param2 = static_cast<uint16_t>(va_arg(args, int));
      g.param3 = static_cast<uint16_t>(va_arg(args, int));
      break;
    default: break;
  }
  va_end(args);

  // These goals hold from the start and can only be broken later, so they begin as done.
  // G_MIN_TIME is not among them: it has to be earned. In the secondary section G_PROTECT_OBJECT
  // alone begins as done.
  if (section == 0) {
    switch (kind) {
      case G_TIME_LIMIT:
      case G_TROOP_MUST_LIVE:
      case G_PROTECT_OBJECT:
      case G_PERCENT_MUST_LIVE:
      case G_PROTECT_WORKERS:
      case G_PROTECT_PLAYER: data.doneMask[player] |= bit; break;
      default: break;
    }
  } else if (kind == G_PROTECT_OBJECT) {
    data.secondaryDoneMask[player] |= bit;
  }

  // Both sections add to the same area bits of the player, so a bit does not tell which goal asked
  // for it.
  le16& areaBits = data.goalAreaBits[player];
  switch (kind) {
    case G_KILL_ALL:
    case G_KILL_PERCENT:
    case G_KILL_TROOP:
    case G_TROOP_MUST_LIVE:
    case G_PERCENT_MUST_LIVE:
    case G_PROTECT_WORKERS:
    case G_KILL_PLAYER:
    case G_PROTECT_PLAYER: lossEventsOn = 1; break;
    case G_FIND_ITEM: itemGoalsOn = 1; break;
    case G_CARRY_ITEM:
      carryGoalsOn = 1;
      g.param2 = 0xffff;
      // The operand is already a set of area bits and is merged as it is, whereas the reach kinds
      // below hold an area number that area_bit converts, for example 3 to 0x04.
      areaBits |= g.param1;
      break;
    case G_REACH_AREA:
    case G_ALL_REACH_AREA:
    case G_ENTER_AREA:
    case G_DOMINATION:
      // Three flags are raised because callers test the flag before they report: losses and clock
      // ticks must reach the referee too, not just area changes.
      areaGoalsOn = lossEventsOn = timeGoalsOn = 1;
      areaBits |= area_bit(g.subject);
      break;
    case G_TROOP_REACH_AREA:
      areaGoalsOn = lossEventsOn = 1;
      areaBits |= area_bit(g.param1);
      break;
    case G_TIME_LIMIT:
    case G_MIN_TIME: timeGoalsOn = 1; break;
    case G_DESTROY_OBJECT:
    case G_PROTECT_OBJECT: objectGoalsOn = 1; break;
    case G_TUT_AREA_FORMATION:
      areaBits |= g.param1;
      tutorialGoals = 1;
      break;
    case G_TUT_AREA_MAGIC:
      areaBits |= g.subject;
      tutorialGoals = 1;
      break;
    case G_TUT_FORMATION:
    case G_TUT_TROOP_MAGIC:
    case G_TUT_DOOR:
    case G_TUT_WORKER_TASK:
    case G_TUT_BATTLE_GROUP: tutorialGoals = 1; break;
    default: break;
  }
}

// Needs as many beaten opponents as there are players besides p and its allies: four players with
// one ally need 4 - 1 - 1 = 2. A hostile player counts as beaten at or below the threshold
// percentage, or with no troops left.
bool CReferee::OpponentsBeaten(int p, int threshold) {
  if (PlayerCount() <= 1 || !Active(p)) return false;
  int beaten = 0;
  int allies = 0;
  for (int q = 0; q < kRefereePlayers; ++q) {
    if (q == p || !Active(q)) continue;
    const int rel = Relation(p, q);
    if (rel == kRelationHostile && (data.remainingPercent[q] <= threshold || data.troopCount[q] <= 0)) ++beaten;
    if (rel == kRelationAllied) ++allies;
  }
  return beaten >= PlayerCount() - allies - 1;
}

bool CReferee::ListGoalProgress(int p, GoalProgressItem items[kGoalSlots]) {
  // Cleared before the early return, so the caller can read the items even when the result is
  // false.
  for (int i = 0; i < kGoalSlots; ++i) items[i].active = 0;
  if (!timeGoalsOn || !Active(p)) return false;
  const int now = gameClock.GetSeconds();
  bool any = false;
  for (int j = 0; j < data.goalCount[p]; ++j) {
    const RefereeGoal& g = data.P_Ziele[p][j];
    const bool met = data.doneMask[p] & (1u << j);
    int elapsed = 0;
    int total = 0;
    // A time limit counts as met while it still holds, so it is shown until it fails; a minimum
    // time is shown until it is reached.
    if ((g.kind == G_TIME_LIMIT && met) || (g.kind == G_MIN_TIME && !met)) {
      elapsed = now - data.startSeconds;
      // The subject is in minutes and the clock in seconds: 5 gives a total of 300.
      total = 60 * g.subject;
    } else if (g.kind == G_ENTER_AREA && g.param2 != 0 && !met) {
      elapsed = g.param4;
      total = g.param1;
    } else {
      continue;
    }
    // The item keeps the slot number of its goal, so active items may have gaps between them.
    GoalProgressItem& item = items[j];
    any = true;
    item = GoalProgressItem{1, 0, elapsed, total, 0};
    if (total != 0) {
      // Truncates to whole steps: 150 of 300 seconds gives 3.5 and so step 3. The clamp holds the
      // step at 7 once the time has run over, and a total of 0 skips the division and leaves step
      // 0.
      const int step = static_cast<int>(7.0 / total * elapsed);
      item.step = step < 0 ? 0 : step > 7 ? 7 : step;
    }
  }
  return any;
}
