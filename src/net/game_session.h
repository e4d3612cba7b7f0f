// The state of a network game (one per program, `gameSession`), its one transport `gameComm`, the
// seats' `PlayerState` with the texts the player list shows, and the own settings record
// `GameSettings` that GAME_INFO carries.
//
// Threads: the words that several threads write (the session flags, the seat states,
// `playersPresent`, `joinReply`, `unitListsPending`, `setupAborted`) are atomics. The chat log and
// the texts change under `sessionLock`, which is never held while sending.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "data/level_file.h"
#include "platform/sys/byte_order.h"

class CSocketComm;

constexpr int kSeats = 3;
constexpr int kSeatTextSize = 20;
constexpr int kLevelNameSize = 100;
constexpr int kNetMessageSize = 100;
constexpr int kGameResultBytes = 1869;

// A seat's state, one byte.
enum PlayerState : uint8_t {
  PS_EMPTY = 0,  // "Leer": seat empty or lost; nothing is sent to it
  PS_CONNECTED = 1,
  PS_MULTIPLAYER_MENU = 2,
  PS_BUYING = 3,
  PS_BUYING_DONE = 4,
  PS_LOADING = 5,
  PS_DEPLOYING = 6,
  PS_DEPLOYED = 7,
  PS_PLAYING = 8,
};
constexpr int kPlayerStates = 9;
// The player list's text of a state; "" for a value outside 0..8.
const char* player_state_text(int state);

// The host's own settings, sent whole inside GAME_INFO (a wire format).
struct GameSettings {
  uint8_t custom;  // 1: own settings replace the level's
  le16 startTime;  // hours * 100 + minutes
  uint8_t weather, weatherStability, fog, fogStability;
  uint8_t windDirection, windStability, windStrength;
  uint8_t realm[kSeats];    // realm id per level slot
  les16 gold[kSeats];       // gold budget per slot
  les16 unitLimit[kSeats];  // most units per slot
  uint8_t unitClasses[kSeats];
  uint8_t fogOfWarOn, deploymentArea, gameSpeed, pause;
  uint8_t allyMask[kSeats];
  les32 allyRealms[kSeats][8];  // realm ids of the set bits of allyMask, the rest -1
  uint8_t allianceGroup[kSeats];
};
static_assert(sizeof(GameSettings) == 134 && alignof(GameSettings) == 1);
static_assert(offsetof(GameSettings, realm) == 10 && offsetof(GameSettings, gold) == 13);
static_assert(offsetof(GameSettings, unitClasses) == 25 && offsetof(GameSettings, allyRealms) == 35);
static_assert(offsetof(GameSettings, startTime) == 1 && offsetof(GameSettings, windDirection) == 7);
static_assert(offsetof(GameSettings, unitLimit) == 19 && offsetof(GameSettings, fogOfWarOn) == 28);
static_assert(offsetof(GameSettings, allyMask) == 32 && offsetof(GameSettings, allianceGroup) == 131);

// The chat log: line 0 is the oldest.
constexpr int kChatLines = 20;
constexpr int kChatTextSize = 500;  // 499 characters and the zero
constexpr int kChatSenderSize = 100;
struct ChatLog {
  int32_t count;
  int32_t colour[kChatLines];  // GDI colour values
  char text[kChatLines][kChatTextSize];
  char sender[kChatLines][kChatSenderSize];  // a seat's name or "GameCom"
  int32_t ageTicks;                          // game-clock ticks since the last ageing step
};

// The last message types of one direction: entry 9 is the newest; a run of one type shares an
// entry and raises its count. Empty entries hold -1.
constexpr int kRecentTypes = 10;
struct MessageRecord {
  int32_t repeats[kRecentTypes];
  int32_t types[kRecentTypes];
};

// Traffic counters and the graph's histories (n / 4 bytes per sample of 20 ticks).
constexpr int kTrafficSamples = 150;
struct TrafficCounters {
  int32_t sentHistory[kTrafficSamples];
  int32_t receivedHistory[kTrafficSamples];
  int32_t sampleIndex;
  int32_t bytesSent, bytesReceived;
  int32_t startSecond;  // game second at the battle start; the totals grow only while >= 0
  int32_t lastSampleStep;
};

struct GameSession {
  std::atomic<int32_t> isHost{0};
  std::atomic<int32_t> multiplayerOn{0};  // the game functions send their changes while set
  std::atomic<int32_t> battleMessagesOff{0};
  std::atomic<int32_t> lobbyGame{0};
  std::atomic<int32_t> wasMultiplayer{0};  // multiplayerOn as it was when the game ended
  std::atomic<int32_t> networkPaused{0};
  std::atomic<uint8_t> pausingPlayer{0};
  std::atomic<int32_t> joinBusy{0};
  std::atomic<uint8_t> playersPresent{0};  // the host counts as one
  std::atomic<uint8_t> playersExpected{0};
  std::atomic<uint8_t> ownConnectionIndex{0};
  char seatName[kSeats][kSeatTextSize]{};
  std::atomic<uint8_t> seatState[kSeats]{};  // PlayerState
  std::atomic<uint8_t> seatRealm[kSeats]{};  // the level's realm slot 0..2 a seat plays
  char seatAddress[kSeats][kSeatTextSize]{};
  std::atomic<uint8_t> joinReply{0};  // 255 pending, 0 refused or failed, 1 accepted
  char mpLevelName[kLevelNameSize]{};
  LevelTrailer mpLevelTrailer{};
  GameSettings settings{};
  int32_t levelFileSize = 0;
  std::atomic<int32_t> ownPlayer{0};
  int32_t connectionSeat[2]{};  // the seat reached over connection 0 and 1
  std::atomic<int32_t> unitListsPending{0};
  std::atomic<int32_t> leavingPlayer{-1};
  std::atomic<int32_t> setupAborted{0};
  uint8_t mpGameResult[kGameResultBytes]{};
  ChatLog chat{};
  MessageRecord received{}, sent{};
  TrafficCounters traffic{};
  char netMessage[kNetMessageSize]{};
  // The receiver's own bookkeeping: on the host the connection whose handshake holds `joinBusy`
  // (-1 none); on a joiner the JOIN_BUSY answers in a row; per connection the messages refused.
  std::atomic<int32_t> busyConnection{-1};
  std::atomic<int32_t> joinBusyAnswers{0};
  std::atomic<int32_t> refusedMessages[2]{};
  // The end of a battle (battle_end.h): the end is known, and per connection whether its peer's
  // battle messages have ended.
  std::atomic<int32_t> battleEnding{0};
  std::atomic<int32_t> streamEnded[2]{};
  // The state check (state_check.h): per connection the battle messages taken in and sent since
  // the connection's game began, and the checks compared and found different.
  std::atomic<int32_t> battleTaken[2]{}, battleSent[2]{};
  // Per connection the second of the peer's last check and its battle messages taken in since: a
  // third seat's stream compares from there (its first messages may have reached one peer only).
  std::atomic<int32_t> checkMark[2]{}, takenSinceMark[2]{};
  std::atomic<int32_t> stateChecks{0}, stateMismatches{0};
};

extern GameSession gameSession;
// The realm each player-table index plays in a network battle (set by START_GAME on a joiner).
constexpr int kNetPlayers = 4;
extern int32_t playerRealm[kNetPlayers];
// The transport of the running network game, or null. Owned by the session.
extern std::atomic<CSocketComm*> gameComm;
// Guards the chat log and the session's texts; never held while sending.
extern std::mutex sessionLock;

// This machine's PlayerState (the state of seat `ownPlayer`).
int own_player_state();

// Clears the whole session (the play-mode actions of the menus, tests): every word 0, the last
// message types -1, `leavingPlayer` -1. Deletes nothing: `gameComm` belongs to
// end_gamecom_session.
void reset_game_session();
// The state check's message counts and results back to 0 (a new transport, a session's end).
void reset_message_counts();
