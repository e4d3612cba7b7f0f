// The end of a battle: the evaluation of who has won, the decision with its campaign result,
// network message and window message, the forced results of the menu, the goal texts and the
// debug text.
#include <cstdio>
#include <cstring>

#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/player_table.h"
#include "core/message_ticker.h"
#include "platform/window/window.h"

// The return value tells whether the battle is over, the outputs who has won so far. Null outputs
// are skipped.
bool CReferee::Evaluate(uint8_t* out0, uint8_t* out1, uint8_t* out2, uint8_t* out3) {
  uint8_t* outs[kRefereePlayers] = {out0, out1, out2, out3};
  const auto write = [&](const uint8_t* won) {
    for (int p = 0; p < kRefereePlayers; ++p) {
      if (outs[p]) *outs[p] = won[p];
    }
  };
  if (data.decided) {
    // Copied first because the outputs may point into data.result itself, as they do when
    // CheckVictory calls.
    const uint8_t stored[kRefereePlayers] = {data.result[0], data.result[1], data.result[2], data.result[3]};
    write(stored);
    return true;
  }
  if (!players[0]) {
    for (int p = 0; p < kRefereePlayers; ++p) players[p] = playerTable.GetPlayer(p);
  }
  uint8_t won[kRefereePlayers] = {};
  for (int p = 0; p < kRefereePlayers; ++p) {
    // Under tutorial goals a failed player is passed over here, before the test for beaten
    // opponents could still make him a winner.
    if (!Active(p) || (tutorialGoals && data.failed[p])) continue;
    // Each required bit must also be done: goalMask 5 with doneMask 7 gives 5 and wins, with
    // doneMask 4 it gives 4 and does not. An empty goalMask cannot win this way, which leaves
    // beaten opponents as the other route.
    if (data.goalMask[p] != 0 && (data.goalMask[p] & data.doneMask[p]) == data.goalMask[p] && !data.failed[p]) {
      won[p] = 1;
    } else if (!killAllOff && OpponentsBeaten(p, 1)) {
      won[p] = 1;
    }
  }
  // Written before the end is judged, so the caller gets the flags even when the result is false.
  write(won);

  // Outside a network game the local player's defeat ends the battle at once, whatever the others
  // have reached. Hostile computer seats are turned into winners and allied ones into losers;
  // seats with another relation keep the flag worked out above.
  if (!controlHooks.networkGame() && playerTable.players[0].controllerId == kControllerLocal &&
      (data.remainingPercent[0] < 1 || data.failed[0])) {
    won[0] = 0;
    for (int j = 1; j < kRefereePlayers; ++j) {
      const int id = playerTable.players[j].controllerId;
      if (id == 0 || id == kControllerLocal) continue;
      if (Relation(0, j) == kRelationHostile) won[j] = 1;
      if (Relation(0, j) == kRelationAllied) won[j] = 0;
    }
    write(won);
    return true;
  }

  int failedCount = 0;
  for (int p = 0; p < kRefereePlayers; ++p) {
    if (!Active(p)) continue;
    if (data.failed[p]) ++failedCount;
    if (!won[p]) continue;
    // A winner ends the battle when his active allies have won too. Without allies the counts are
    // 0 and 0, so he ends it alone.
    int allies = 0;
    int alliesWon = 0;
    for (int q = 0; q < kRefereePlayers; ++q) {
      if (q == p || !Active(q) || Relation(p, q) != kRelationAllied) continue;
      ++allies;
      alliesWon += won[q];
    }
    if (alliesWon == allies) return true;
  }
  // With no such winner the battle still ends once the failed players reach the player count.
  return failedCount >= PlayerCount();
}

// In a network game the host alone decides. Evaluate writes straight into data.result, so the
// flags there change while the battle is still open. For a decided battle it returns true at once,
// and a further call repeats the reports below; ForceResult relies on that.
void CReferee::CheckVictory() {
  const bool network = controlHooks.networkGame();
  if (network && !controlHooks.networkHost()) return;
  if (!Evaluate(&data.result[0], &data.result[1], &data.result[2], &data.result[3])) return;
  data.decided = 1;
  const bool won = data.result[0] != 0;
  if (controlHooks.campaignActive()) controlHooks.campaignSetBattleResult(won);
  if (network) controlHooks.sendSpielBeendet(GetData(), static_cast<int>(sizeof(RefereeData)));
  // Player 0's flag travels as the last message parameter, and the message is posted only while
  // the game mode is the battle.
  if (gameMode.load() == GM_BATTLE) plat::PostMessage(plat::main_window(), kBattleEndMessage, 1, won ? 1 : 0);
}

void CReferee::ForceResult(int index) {
  if (index < 0 || index >= kRefereePlayers) return;
  if (playerTable.IndexOf(kControllerLocal) < 0) playerTable.AddPlayer(1, kControllerLocal);
  // Equal, non-empty masks and a cleared failure make the goal test in Evaluate hold for this
  // player.
  data.goalMask[index] = 0x00ff;
  data.doneMask[index] = 0x00ff;
  data.failed[index] = 0;
  data.result[0] = 1;
  if (index != 0) {
    data.result[0] = 0;
    data.goalMask[0] = 0;
    data.failed[0] = 1;
  }
  // Setting decided first makes Evaluate hand back the stored results instead of working them out,
  // so CheckVictory reports the forced outcome.
  data.decided = 1;
  CheckVictory();
}

void CReferee::SetInfoText(int player, int slot, int line, const char* text) {
  // Switched on before the arguments are checked, so a rejected call also enables the info texts.
  infoTextOn = 1;
  if (!text || player < 0 || player >= kRefereePlayers || slot < 0 || slot >= kGoalSlots || line < 0 ||
      line >= kInfoLines) {
    return;
  }
  char* out = infoText[player][slot][line];
  std::memset(out, 0, kInfoTextSize);
  // At most kInfoTextSize - 2 characters are copied into the cleared line; longer texts are cut
  // and the end stays zero.
  std::strncpy(out, text, kInfoTextSize - 2);
}

void CReferee::ShowInfoText(int number) {
  // The first unfinished goal of player 0 replaces the number passed in. With three goals and
  // doneMask 3 the text of goal 2 appears; the argument counts only when no goal is open.
  for (int j = 0; j < data.goalCount[0] && j < kGoalSlots; ++j) {
    if (!(data.doneMask[0] & (1u << j))) {
      number = j;
      break;
    }
  }
  if (!infoTextOn || number < 0 || number >= kGoalSlots) return;
  // The old line is taken out by its stored handle before that handle is overwritten.
  messageTicker.Remove(currentInfoLine);
  currentInfoLine = messageTicker.Add(infoText[0][number][0], -1);
}

// The text lives in a static buffer that the next call overwrites, so the caller must not free it
// or keep it.
const char* CReferee::DumpState() {
  static char text[8192];
  size_t used = 0;
  const auto put = [&](const char* format, auto... args) {
    if (used >= sizeof text) return;
    // snprintf returns the length the full text needs, so used can pass the buffer size after a
    // cut. The check above then drops the later pieces, and the text stays terminated.
    const int n = std::snprintf(text + used, sizeof text - used, format, args...);
    if (n > 0) used += static_cast<size_t>(n);
  };
  text[0] = 0;
  for (int p = 0; p < kRefereePlayers; ++p) {
    if (!Active(p)) continue;
    put("Player%d Win%d W%d Units%d Arbeiter%d Army%d (S%d I%d U%d) Diplomacy ", p, data.result[p],
        int{data.strengthLeft[p]}, int{data.troopCount[p]}, int{data.workersAlive[p]}, int{data.remainingPercent[p]},
        int{data.goalMask[p]}, int{data.doneMask[p]}, int{data.failed[p]});
    for (int q = 0; q < kRefereePlayers; ++q) {
      if (q == p || !Active(q)) continue;
      const int rel = Relation(p, q);
      put(rel == kRelationAllied ? "%dA " : rel == kRelationHostile ? "%dE " : rel == 0 ? "%dN " : "%d? ", q);
    }
    if (data.failed[p])
      put("Victory impossible\n");
    else if (killAllOff)
      put("\n");
    else if ((p == 0 && data.strengthLeft[1] <= 1) || (p == 1 && data.strengthLeft[0] <= 0))
      put("Victory by killAll\n");
    else
      put("\n");
    for (int n = 0; n < kAreaCounters; ++n) put("%2d ", int{data.areaCount[p][n]});
    put("\n");
    for (int j = 0; j < data.goalCount[p] && j < kGoalSlots; ++j) {
      const RefereeGoal& g = data.P_Ziele[p][j];
      const char* name = g.kind < kGoalKinds ? kGoalKindNames[g.kind] : "?";
      put("%s:%s", name, (data.doneMask[p] & (1u << j)) ? "Accomplished" : "Unaccomplished");
      // The subject is checked against the counter range before it is used as an index.
      if (g.kind == G_DOMINATION && g.subject < kAreaCounters) put(" %d", int{data.areaCount[p][g.subject]});
      put("\n");
    }
  }
  put("\n");
  return text;
}
