// How referee events change the primary goals of every player. Secondary goals are only stored for
// display. Every step that meets, unmeets or fails a goal marks the event as a change, and a change
// runs the victory check.
#include <cstring>

#include "base/error_report.h"
#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/player_table.h"
#include "battle/troops/map_tables.h"
#include "core/game_clock.h"
#include "core/message_ticker.h"

namespace {

int area_counter(const RefereeData& d, int p, int n) { return n >= 0 && n < kAreaCounters ? d.areaCount[p][n] : 0; }

bool troop_carries(int troop, int item) {
  if (!troop_in_use(troop)) return false;
  for (uint8_t slot : troops[troop]->items) {
    if ((slot & 0x7f) == item) return true;
  }
  return false;
}

// The remembered area bits of the troop's first figure; 0 when it has none.
int first_figure_area(int troop) {
  if (!troop_in_use(troop)) return -1;
  const int f = troops[troop]->figureList[0];
  return f > 0 && f < kFigureSlots && figureMotions[f] ? figureMotions[f]->areaMask.get() : -1;
}

// The structure's anchor as column | row << 16, -1 for a bad index.
int32_t anchor_of(int structure) {
  if (structure < 0 || structure >= complexCount || !complexes) return -1;
  return complexes[structure].anchorCol.get() | complexes[structure].anchorRow.get() << 16;
}

}  // namespace

// Goal j is bit j of the mask, and its text is info line j + 1. Setting the bit does not judge the
// battle; HandleEvent does that once, after all players are done.
void CReferee::SetMet(int p, int j, bool withText) {
  data.doneMask[p] |= static_cast<uint16_t>(1u << j);
  changed_ = true;
  if (withText) {
    ShowInfoText(j + 1);
    messageTicker.Add(infoText[p][j][1], infoTextDuration);
  }
}

void CReferee::SetUnmet(int p, int j) {
  data.doneMask[p] &= static_cast<uint16_t>(~(1u << j));
  changed_ = true;
}

// The failed mark outlives the cleared bit: a later SetMet sets the goal's bit again but leaves
// failed[p] at 1.
void CReferee::SetFailed(int p, int j, bool withText) {
  SetUnmet(p, j);
  data.failed[p] = 1;
  if (withText) {
    ShowInfoText(j + 1);
    messageTicker.Add(infoText[p][j][1], infoTextDuration);
  }
}

// Losses, area changes and clock ticks go to their own methods for each player; the other events
// are matched goal by goal in the inner switch. What troop and argument mean depends on the event:
// for a door, troop holds a structure index.
void CReferee::HandleEvent(int event, int troop, int argument) {
  if (PlayerCount() < 1 || gameMode.load() != GM_BATTLE) return;
  if (event < RE_LOSS || event > RE_BATTLE_GROUP) return;
  changed_ = false;
  // Runs before any player's goals are looked at, so EventLoss then sees the winner's eight goals
  // as met and can still fail those that demand survival.
  if (event == RE_LOSS && !killAllOff) {
    for (int p = 0; p < kRefereePlayers; ++p) {
      if (OpponentsBeaten(p, 1)) {
        data.doneMask[p] |= 0x00ff;
        changed_ = true;
      }
    }
  }
  for (int p = 0; p < kRefereePlayers; ++p) {
    if (event == RE_LOSS) {
      EventLoss(p, troop);
    } else if (event == RE_AREA_CHANGE) {
      EventArea(p, troop, argument);
    } else if (event == RE_CLOCK) {
      EventClock(p);
    }
    // Lets one carrier event meet at most one goal per player, even when two goals name the same
    // item and area.
    int carrierMet = 0;
    for (int j = 0; j < data.goalCount[p] && j < kGoalSlots; ++j) {
      RefereeGoal& g = data.P_Ziele[p][j];
      const bool met = data.doneMask[p] & (1u << j);
      switch (event) {
        case RE_CARRIER_MOVED:
          if (g.kind != G_CARRY_ITEM || !playerTable.OwnsTroop(p, troop)) break;
          // Only the troop that met the goal can undo it, by being elsewhere with the item still
          // on it. The signed cast turns 0xffff into -1, so an unclaimed goal fits no troop slot.
          if (met && static_cast<int16_t>(g.param2) == troop && argument != g.param1 &&
              troop_carries(troop, g.subject)) {
            SetUnmet(p, j);
            g.param2 = 0xffff;
          } else if (!met && !carrierMet && argument == g.param1 && troop_carries(troop, g.subject)) {
            SetMet(p, j, false);
            g.param2 = static_cast<uint16_t>(troop);
            carrierMet = 1;
          }
          break;
        case RE_ITEM:
          if (argument != 0 && g.kind == G_FIND_ITEM && g.subject == argument) SetMet(p, j, false);
          break;
        case RE_STRUCTURE_DESTROYED:
          // The goal keeps the anchor as column in subject and row in param1: column 12, row 5
          // becomes 327692. Negative anchors are ruled out first, as a goal with both halves
          // 0xffff would otherwise equal the -1 of a bad index.
          if ((g.kind == G_DESTROY_OBJECT || g.kind == G_PROTECT_OBJECT) && anchor_of(argument) >= 0 &&
              anchor_of(argument) == (g.subject | g.param1 << 16)) {
            if (g.kind == G_DESTROY_OBJECT)
              SetMet(p, j, false);
            else
              SetFailed(p, j, false);
          }
          break;
        case RE_EXPLOSION:
          // param2 counts the blasts in the goal's area and param1 is the number wanted. With
          // param1 at 3, the third blast marks all eight goals as met, not just this one.
          if (g.kind == G_POWDER_BLAST && area_number(g.subject) == area_number(argument & 0x1fff)) {
            g.param2 += 1;
            if (g.param2 >= g.param1) {
              data.doneMask[p] |= 0x00ff;
              changed_ = true;
            }
          }
          break;
        case RE_FORMATION:
          if (met || g.subject != argument) break;
          if (g.kind == G_TUT_AREA_FORMATION && first_figure_area(troop) == g.param1) SetMet(p, j, true);
          if (g.kind == G_TUT_FORMATION) SetMet(p, j, true);
          break;
        case RE_ABILITY:
          if (!troop_in_use(troop) || g.param1 != argument) break;
          if (g.kind == G_TUT_TROOP_MAGIC && troops[troop]->targetTroop == g.subject) SetMet(p, j, true);
          if (g.kind == G_TUT_AREA_MAGIC) {
            // The column sits in the low half, the row in the high half. A target of -1 unpacks to
            // 65535 twice, which the bounds test rejects before the cell table is read.
            const int32_t target = troops[troop]->targetCell;
            const int col = target & 0xffff;
            const int row = (target >> 16) & 0xffff;
            if (cellAreas && col < mapWidth && row < mapHeight &&
                (cellAreas[row * mapWidth + col].areaBits & g.subject) != 0) {
              SetMet(p, j, true);
            }
          }
          break;
        case RE_DOOR:
          if (g.kind == G_TUT_DOOR && !met && g.subject == argument && anchor_of(troop) >= 0 &&
              anchor_of(troop) == (g.param2 | g.param3 << 16)) {
            SetMet(p, j, true);
          }
          break;
        case RE_WORKER_TASK:
          if (g.kind == G_TUT_WORKER_TASK && g.subject == argument) SetMet(p, j, true);
          break;
        case RE_BATTLE_GROUP:
          if (g.kind == G_TUT_BATTLE_GROUP && g.subject == argument) SetMet(p, j, true);
          break;
        default: break;
      }
    }
  }
  if (changed_) CheckVictory();
}

// Goals already met are only tested for failure and then skipped; open ones are tested for
// success, apart from the kill-all goal, which can also fail. The counters must already include
// the loss.
void CReferee::EventLoss(int p, int troop) {
  for (int j = 0; j < data.goalCount[p] && j < kGoalSlots; ++j) {
    const RefereeGoal& g = data.P_Ziele[p][j];
    const bool met = data.doneMask[p] & (1u << j);
    if (met) {
      if (g.kind == G_TROOP_MUST_LIVE && g.subject == troop) SetFailed(p, j, false);
      // The share is worked out in floating point: with a demand of 50 and four workers at the
      // start, two alive give 50.0 and the goal holds, one gives 25.0 and fails it. The zero test
      // guards the division.
      if (g.kind == G_PROTECT_WORKERS && data.workersAtStart[p] != 0 &&
          g.subject > static_cast<double>(data.workersAlive[p]) / data.workersAtStart[p] * 100.0) {
        SetFailed(p, j, false);
      }
      if (g.kind == G_PROTECT_PLAYER && g.subject < kRefereePlayers &&
          (data.remainingPercent[g.subject] <= g.param1 || data.troopCount[g.subject] == 0)) {
        SetFailed(p, j, false);
      }
      if (g.kind == G_PERCENT_MUST_LIVE && g.subject > data.remainingPercent[p]) SetFailed(p, j, true);
      continue;
    }
    switch (g.kind) {
      case G_KILL_ALL:
        if (OpponentsBeaten(p, 1)) {
          data.doneMask[p] |= 0x00ff;
          changed_ = true;
        }
        // Tested after the win, so when both sides are spent the failure clears this goal's bit
        // again.
        if (data.remainingPercent[p] <= 1) SetFailed(p, j, true);
        break;
      case G_KILL_PERCENT:
        if (OpponentsBeaten(p, 100 - g.subject)) SetMet(p, j, true);
        break;
      case G_KILL_TROOP:
        if (g.subject == troop && troop_in_use(troop)) {
          // The last figure is still in figureCount when CountLoss reports it, so a count of 1
          // already means the troop is gone.
          const Troop& t = *troops[troop];
          if ((t.fullStrength > 1 && t.figureCount <= 1) || t.fullStrength == 1) SetMet(p, j, true);
        }
        break;
      case G_ALL_REACH_AREA:
        // A loss can complete this goal: with three of four troops in the area, losing the fourth
        // lowers troopCount to 3.
        if (area_counter(data, p, g.subject) >= data.troopCount[p]) SetMet(p, j, true);
        break;
      case G_KILL_PLAYER:
        // subject has to repeat the goal owner's index; the player to be beaten is param1.
        if (g.subject != p) {
          report_error(0, ERROR_KIND_OWN | ERROR_DEBUG_ONLY, "data.P_Ziele[PlayerNum][i].subject==PlayerNum",
                       "gh2_schiri");
          break;
        }
        if (g.param1 < kRefereePlayers && (data.remainingPercent[g.param1] < 1 || data.troopCount[g.param1] <= 0)) {
          SetMet(p, j, true);
        }
        break;
      default: break;
    }
  }
}

void CReferee::EventArea(int p, int troop, int argument) {
  const int k = area_number(static_cast<unsigned>(argument));
  const bool own = playerTable.OwnsTroop(p, troop);
  const int now = gameClock.GetSeconds();
  for (int j = 0; j < data.goalCount[p] && j < kGoalSlots; ++j) {
    RefereeGoal& g = data.P_Ziele[p][j];
    const bool met = data.doneMask[p] & (1u << j);
    // Fits goals whose subject is an area number. G_TROOP_REACH_AREA keeps its area in param1 and
    // tests it itself, without asking who owns the troop.
    const bool enters = g.subject == k && own && !met;
    switch (g.kind) {
      case G_REACH_AREA:
        if (enters)
          SetMet(p, j, false);
        else if (met && area_counter(data, p, g.subject) < 1)
          SetUnmet(p, j);
        break;
      case G_ENTER_AREA:
        if (enters) {
          // param2 marks a running stay, param3 its start and param4 its length in seconds. Start
          // and difference are both cut to 16 bits, so a start at 70000 is kept as 4464 and second
          // 70010 still gives 10.
          if (g.param2 == 0) {
            g.param2 = 1;
            g.param3 = static_cast<uint16_t>(now);
          }
          g.param4 = static_cast<uint16_t>(now - g.param3);
          if (g.param4 > g.param1 || g.param1 == 0) SetMet(p, j, true);
        } else if (area_counter(data, p, g.subject) < 1) {
          g.param2 = 0;
        }
        break;
      case G_DOMINATION:
        if (enters) {
          bool contested = false;
          for (int q = 0; q < kRefereePlayers; ++q) {
            if (q != p && Active(q) && Relation(p, q) == kRelationHostile && area_counter(data, q, k) != 0) {
              contested = true;
            }
          }
          if (!contested) SetMet(p, j, false);
        } else if (met && area_counter(data, p, g.subject) < 1) {
          SetUnmet(p, j);
        }
        break;
      case G_ALL_REACH_AREA:
        // Holds only when every other primary goal is met: with goalMask 7 and j 2, doneMask must
        // be 3 or 7. Until then troops can enter without being withdrawn.
        if (g.subject == k && own && data.goalMask[p] == (data.doneMask[p] | (1u << j))) {
          withdraw_troop(troop);
          if (area_counter(data, p, g.subject) >= data.troopCount[p] || NoTroopLeft(p)) SetMet(p, j, false);
        }
        break;
      case G_TROOP_REACH_AREA:
        if (g.subject == troop && g.param1 == k) SetMet(p, j, true);
        break;
      default: break;
    }
  }
}

bool CReferee::NoTroopLeft(int p) const {
  for (int t = 0; t < kRegimentSlots; ++t) {
    if (troop_alive_now(t) && troops[t]->owner == p && !(troops[t]->mapFlags & (kTroopRemoved | kTroopWithdrawn))) {
      return false;
    }
  }
  return true;
}

// EventArea withdraws just the troop of its event; this sweep takes those already standing in the
// area. One figure inside is enough for the whole troop, and the break keeps that to one call.
void CReferee::WithdrawToArea(int p, int j) {
  const int area = data.P_Ziele[p][j].subject;
  bool any = false;
  for (int t = 0; t < kRegimentSlots; ++t) {
    if (!troop_alive_now(t) || troops[t]->owner != p || (troops[t]->mapFlags & kTroopWithdrawn)) continue;
    for (int m = 0; m < kMaxTroopFigures; ++m) {
      const int f = troops[t]->figureList[m];
      if (f <= 0 || f >= kFigureSlots || !figureMotions[f]) continue;
      const unsigned bits = figureMotions[f]->areaMask.get() & 0x1fff;
      if (bits != 0 && area_number(bits) == area) {
        withdraw_troop(t);
        any = true;
        break;
      }
    }
  }
  // The flag keeps a player without troops from meeting the goal through NoTroopLeft when nothing
  // was withdrawn.
  if (area_counter(data, p, area) >= data.troopCount[p] || (any && NoTroopLeft(p))) SetMet(p, j, false);
}

void CReferee::EventClock(int p) {
  const int now = gameClock.GetSeconds();
  for (int j = 0; j < data.goalCount[p] && j < kGoalSlots; ++j) {
    RefereeGoal& g = data.P_Ziele[p][j];
    const bool met = data.doneMask[p] & (1u << j);
    // subject is in minutes: from a start at second 100, a limit of 5 is up at 401, not at 400.
    const bool timeUp = data.startSeconds + 60 * g.subject < now;
    switch (g.kind) {
      case G_TIME_LIMIT:
        if (timeUp) SetUnmet(p, j);
        break;
      case G_MIN_TIME:
        if (timeUp) SetMet(p, j, false);
        break;
      case G_ENTER_AREA:
        if (g.param2 != 0 && !met) {
          g.param4 = static_cast<uint16_t>(now - g.param3);
          if (g.param4 > g.param1 || g.param1 == 0) SetMet(p, j, true);
        }
        break;
      case G_ALL_REACH_AREA:
        if (data.goalMask[p] == (data.doneMask[p] | (1u << j)) && area_counter(data, p, g.subject) > 0) {
          WithdrawToArea(p, j);
        }
        break;
      case G_DOMINATION: {
        bool contested = false;
        for (int q = 0; q < kRefereePlayers; ++q) {
          if (q != p && Active(q) && Relation(p, q) == kRelationHostile && area_counter(data, q, g.subject) != 0) {
            contested = true;
          }
        }
        // Stricter than EventArea, which drops the goal only once the player has no troop left in
        // the area: at a clock event, one hostile troop there is enough.
        if (!contested && area_counter(data, p, g.subject) != 0)
          SetMet(p, j, false);
        else
          SetUnmet(p, j);
        break;
      }
      default: break;
    }
  }
}
