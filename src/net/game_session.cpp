/*
 * Holds the one network session and its companions, and puts them back to their starting values.
 * The reset clears the atomics first without a lock, then takes sessionLock for the plain fields,
 * texts and chat log.
 */
#include "net/game_session.h"

#include <cstring>

#include "net/change_queue.h"

GameSession gameSession;
int32_t playerRealm[kNetPlayers];
std::atomic<CSocketComm*> gameComm{nullptr};
std::mutex sessionLock;

namespace {

// Indexed by PlayerState, so the order must follow the enum; states 4 and 7 share a text.
const char* const kStateTexts[kPlayerStates] = {"Leer",   "Connected",   "Multiplayermen\xFC", "Einheiten kaufen",
                                                "Fertig", "Daten laden", "Aufstellung",        "Fertig",
                                                "Playing"};

}  // namespace

const char* player_state_text(int state) { return state >= 0 && state < kPlayerStates ? kStateTexts[state] : ""; }

int own_player_state() {
  // Loaded once, so the range test and the index use the same value even if another thread changes
  // ownPlayer. Outside 0..2 the result is 0, PS_EMPTY.
  const int seat = gameSession.ownPlayer.load();
  return seat >= 0 && seat < kSeats ? static_cast<int>(gameSession.seatState[seat].load()) : 0;
}

void reset_message_counts() {
  GameSession& s = gameSession;
  for (int c = 0; c < 2; ++c) {
    s.battleTaken[c].store(0);
    s.battleSent[c].store(0);
    s.checkMark[c].store(-1);
    s.takenSinceMark[c].store(0);
  }
  s.stateChecks.store(0);
  s.stateMismatches.store(0);
}

void reset_game_session() {
  GameSession& s = gameSession;
  for (auto* word : {&s.isHost, &s.multiplayerOn, &s.battleMessagesOff, &s.lobbyGame, &s.wasMultiplayer,
                     &s.networkPaused, &s.joinBusy, &s.ownPlayer, &s.unitListsPending, &s.setupAborted})
    word->store(0);
  // -1 means none here, since 0 is a valid index.
  s.leavingPlayer.store(-1);
  s.busyConnection.store(-1);
  s.joinBusyAnswers.store(0);
  for (auto& refused : s.refusedMessages) refused.store(0);
  s.battleEnding.store(0);
  for (auto& ended : s.streamEnded) ended.store(0);
  reset_message_counts();
  drop_waiting_changes();
  for (int32_t& realm : playerRealm) realm = 0;
  for (auto* byte : {&s.pausingPlayer, &s.playersPresent, &s.playersExpected, &s.ownConnectionIndex, &s.joinReply})
    byte->store(0);
  for (int seat = 0; seat < kSeats; ++seat) {
    s.seatState[seat].store(0);
    s.seatRealm[seat].store(0);
  }
  // Held to the end of the function; the mutex is not recursive, so a caller must not hold it
  // already.
  std::lock_guard lock(sessionLock);
  std::memset(s.seatName, 0, sizeof s.seatName);
  std::memset(s.seatAddress, 0, sizeof s.seatAddress);
  std::memset(s.mpLevelName, 0, sizeof s.mpLevelName);
  s.mpLevelTrailer = {};
  s.settings = {};
  s.levelFileSize = 0;
  s.connectionSeat[0] = s.connectionSeat[1] = 0;
  std::memset(s.mpGameResult, 0, sizeof s.mpGameResult);
  s.chat = {};
  // Bytes of 0xFF make every int32_t -1, so the repeat counts start at -1 as well as the types.
  std::memset(&s.received, 0xFF, sizeof s.received);
  std::memset(&s.sent, 0xFF, sizeof s.sent);
  s.traffic = {};
  std::memset(s.netMessage, 0, sizeof s.netMessage);
}
