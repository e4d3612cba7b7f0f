// The NetForum's records with their byte layouts: the tables the client keeps (players, games,
// profiles, mails, the ranking) and the payloads it sends and reads. All integers little-endian;
// texts end within their fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/byte_order.h"

namespace forum {

constexpr int kRooms = 25;         // table rows; only rooms 0..20 exist (0 the lobby)
constexpr int kValidRooms = 21;    // rooms a message may name
constexpr int kRoomSlots = 300;    // player slots of one room
constexpr int kGames = 51;         // games of a room by number; 1..50 exist
constexpr int kGameSeatRows = 32;  // seats per game in the seat index; seats 1..3 exist
constexpr int kSeatsPerGame = 3;
constexpr int kNamedRooms = 20;  // rooms 1..20 have names
constexpr int kChatRoomLines = 25;
constexpr int kChatLineSize = 120;  // 119 characters and the zero
constexpr int kNameSize = 20;
constexpr int kPasswordSize = 10;
constexpr int kAddressSize = 16;
constexpr int kMails = 20;
constexpr int kSearchResults = 100;
constexpr int kDownloads = 100;
constexpr int kDownloadNameSize = 64;
constexpr int kDownloadFileNameSize = 100;
constexpr int kRoomNameSize = 100;
constexpr int kTournamentRooms = 10;  // rooms 1..10 hold tournaments

// Rooms a message may name (0 the lobby) and games by number.
constexpr bool valid_room(int room) { return room >= 0 && room < kValidRooms; }
constexpr bool valid_game(int game) { return game >= 1 && game < kGames; }

// Client types that more than one screen sends.
constexpr uint32_t kProfileRequest = 13;   // a player's profile, by name
constexpr uint32_t kUploadType = 14;       // an upload block or an acknowledgement (UploadBlock)
constexpr uint32_t kPortraitRequest = 25;  // a player's portrait, by name
constexpr uint32_t kNameRequestSize = 44;  // a request by name: the name, zeros after it

struct NetPlayer {
  char name[kNameSize];  // empty: the slot is free
  les16 flag;
  les16 room;
  les16 game;  // -1 none
  les16 seat;  // 1-based, -1 none
  uint8_t unused[4];
};
static_assert(sizeof(NetPlayer) == 32 && offsetof(NetPlayer, room) == 22 && offsetof(NetPlayer, seat) == 26);

struct NetGame {
  uint8_t players;  // 0 no game, else 2 or 3
  char levelName[100];
  uint8_t seatBytes[kSeatsPerGame];  // realm id * 16 + level slot
};
static_assert(sizeof(NetGame) == 104 && offsetof(NetGame, seatBytes) == 101);

struct NetProfile {
  char name[kNameSize];
  char password[kPasswordSize];
  char mail[130];
  les32 points;
  char text[500];
  les32 changePassword;
  les32 games;
  les32 abortedGames;
  les32 room;  // -1 offline
  les32 changeText;
  les32 rank;
};
static_assert(sizeof(NetProfile) == 688 && offsetof(NetProfile, points) == 160 && offsetof(NetProfile, text) == 164);
static_assert(offsetof(NetProfile, changePassword) == 664 && offsetof(NetProfile, rank) == 684);

struct NetMail {
  char topic[50];
  char sender[kNameSize];
  char text[800];
};
static_assert(sizeof(NetMail) == 870 && offsetof(NetMail, text) == 70);

struct NetRanking {
  char topNames[10][kNameSize];
  les32 topPoints[10];
  les32 ownRank;
  char nearNames[10][kNameSize];
  les32 nearPoints[10];
};
static_assert(sizeof(NetRanking) == 484 && offsetof(NetRanking, ownRank) == 240 &&
              offsetof(NetRanking, nearPoints) == 444);

// Client and server type 0: the login record.
struct LoginRecord {
  les32 code;
  char userName[kNameSize];
  char password[16];
  char address[32];
  le16 port;
  uint8_t unused[6];
};
static_assert(sizeof(LoginRecord) == 80 && offsetof(LoginRecord, password) == 24 && offsetof(LoginRecord, port) == 72);

// Client type 8: the login request with the program's version.
struct LoginRequest {
  les32 six;  // always 6
  char gameId[30];
  char version[30];
  le32 fileTime[2];  // FILETIME of the program file: low, high
  le32 crc;          // zlib CRC-32 of the program file
};
static_assert(sizeof(LoginRequest) == 76 && offsetof(LoginRequest, fileTime) == 64 &&
              offsetof(LoginRequest, crc) == 72);

// Client type 14: one block of an upload or an acknowledgement.
constexpr int kBlockData = 990;
struct UploadBlock {
  les32 subCode;
  les32 size;
  les32 offset;
  les32 blocks;
  les32 number;
  uint8_t data[kBlockData];
  uint8_t zero[2];
};
static_assert(sizeof(UploadBlock) == 1012 && offsetof(UploadBlock, data) == 20);

// Client type 105: the result of a lobby game.
struct ResultRecord {
  uint8_t outcome[kSeatsPerGame];
  uint8_t zero;
  les32 points[kSeatsPerGame];
  les32 one[2];  // both 1
  uint8_t rest[100];
};
static_assert(sizeof(ResultRecord) == 124 && offsetof(ResultRecord, points) == 4 && offsetof(ResultRecord, one) == 16);

// Server type 1: a player enters a room.
struct PlayerEnters {
  les32 room;
  char name[kNameSize];
  les16 game;
  les16 seat;
  les32 slot;
};
static_assert(sizeof(PlayerEnters) == 32 && offsetof(PlayerEnters, game) == 24 && offsetof(PlayerEnters, slot) == 28);

// Server type 2: a player leaves the current room.
struct PlayerLeaves {
  char name[kNameSize];
  uint8_t unused[4];
  les32 slot;
};
static_assert(sizeof(PlayerLeaves) == 28 && offsetof(PlayerLeaves, slot) == 24);

// Server type 6: the answer to a room or seat move.
struct MoveAnswer {
  les32 subCode;
  uint8_t unused[8];
  les32 room;
  les16 game;
  les16 seat;
  uint8_t unused2[2];
  les16 slot;
};
static_assert(sizeof(MoveAnswer) == 24 && offsetof(MoveAnswer, room) == 12 && offsetof(MoveAnswer, slot) == 22);

// Server type 7: the head of a data block; the data follows.
struct DataBlockHead {
  les32 subCode;
  les32 size;
  les32 offset;
  les32 blocks;
  les32 lastMarker;  // negative on the last block
};
static_assert(sizeof(DataBlockHead) == 20);

// Server type 8: the authentication server's answer.
struct AuthAnswer {
  les32 subCode;
  char text[68];
  les32 unused;
};
static_assert(sizeof(AuthAnswer) == 76 && offsetof(AuthAnswer, unused) == 72);

// Server types 16 and 17: a game's battle runs or ended.
struct GameRunning {
  les32 room;
  les16 index;  // game number minus 1
};
static_assert(sizeof(GameRunning) == 6);

// Server type 18: the running battles of a room.
struct GamesRunning {
  les32 room;
  int8_t running[kGames];  // -1: not running
};
static_assert(sizeof(GamesRunning) == 55);

// Server type 150: a game starts.
struct GameStart {
  char hostAddress[kAddressSize];  // empty: this client hosts
  uint8_t players;
  char levelName[103];
  char playerName[kNameSize];
  les32 slot;  // low four bits
};
static_assert(sizeof(GameStart) == 144 && offsetof(GameStart, levelName) == 17 && offsetof(GameStart, slot) == 140);

// Server type 151: a game opened or changed; 152: a game closed.
struct GameOpened {
  NetGame game;
  les32 number;
};
static_assert(sizeof(GameOpened) == 108 && offsetof(GameOpened, number) == 104);

// Server type 156: up to 20 names of a player search.
constexpr int kSearchBatch = 20;
struct SearchAnswer {
  char names[kSearchBatch][kNameSize];
};
static_assert(sizeof(SearchAnswer) == 400);

// Client type 4: a new password.
struct PasswordChange {
  char userName[kNameSize];
  char password[kPasswordSize];
  char gameId[20];  // "gh2"
};
static_assert(sizeof(PasswordChange) == 50 && offsetof(PasswordChange, gameId) == 30);

// Client type 100: a game opened by the user.
struct OpenGame {
  uint8_t players;  // 2 or 3
  char levelName[100];
  uint8_t seatBytes[kSeatsPerGame];  // realm id * 16 + level slot, in the order of the offered slots
  les32 number;
  les32 room;
};
static_assert(sizeof(OpenGame) == 112 && offsetof(OpenGame, number) == 104 && offsetof(OpenGame, room) == 108);

// Client type 102: a mail sent.
struct MailOut {
  char recipient[kNameSize];
  char topic[50];
  char text[800];
  char sender[kNameSize];
};
static_assert(sizeof(MailOut) == 890 && offsetof(MailOut, topic) == 20 && offsetof(MailOut, sender) == 870);

// Client type 10: a move into a room or onto a seat.
struct MoveRequest {
  les32 room;
  les16 game;  // -1 none
  les16 seat;  // 1..3, -1 none
};
static_assert(sizeof(MoveRequest) == 8 && offsetof(MoveRequest, seat) == 6);

// The histories of a player (server type 7, sub-codes 13 to 15). A row whose name begins with a
// zero byte is empty; a realm byte is realm id * 16 + slot; a flag 1 marks a winner.
constexpr int kHistoryRows = 5;
struct SystemTime {
  le16 year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
static_assert(sizeof(SystemTime) == 16);

struct NormalHistory {
  char names[kHistoryRows][100];
  SystemTime times[kHistoryRows];
  struct Player {
    uint8_t flags[kHistoryRows];
    uint8_t realms[kHistoryRows];
  } players[kSeatsPerGame];
  char playerNames[kSeatsPerGame][kHistoryRows][kNameSize];
  uint8_t unused[22];
};
static_assert(sizeof(NormalHistory) == 932 && offsetof(NormalHistory, players) == 580 &&
              offsetof(NormalHistory, playerNames) == 610);

struct DuelHistory {
  char ratedNames[kHistoryRows][100];
  SystemTime ratedTimes[kHistoryRows];
  uint8_t ownFlags[kHistoryRows], ownRealms[kHistoryRows];
  uint8_t opponentFlags[kHistoryRows], opponentRealms[kHistoryRows];
  char opponentNames[kHistoryRows][kNameSize];
  uint8_t unused[20];
  char openNames[kHistoryRows][100];
  SystemTime deadlines[kHistoryRows];
  uint8_t openOwnRealms[kHistoryRows], openOpponentRealms[kHistoryRows];
  char openOpponentNames[kHistoryRows][kNameSize];
  uint8_t unused2[2];
};
static_assert(sizeof(DuelHistory) == 1412 && offsetof(DuelHistory, opponentNames) == 600 &&
              offsetof(DuelHistory, openNames) == 720 && offsetof(DuelHistory, openOwnRealms) == 1300 &&
              offsetof(DuelHistory, openOpponentNames) == 1310);

struct TrioHistory {
  char ratedNames[kHistoryRows][100];
  SystemTime ratedTimes[kHistoryRows];
  uint8_t flags[kSeatsPerGame][2][kHistoryRows];  // per player: flags, realm bytes
  char otherNames[2][kHistoryRows][kNameSize];
  uint8_t unused[22];
  char openNames[kHistoryRows][100];
  SystemTime deadlines[kHistoryRows];
  uint8_t openRealms[kSeatsPerGame][kHistoryRows];
  char openOtherNames[2][kHistoryRows][kNameSize];
  uint8_t unused2[1];
};
static_assert(sizeof(TrioHistory) == 1628 && offsetof(TrioHistory, otherNames) == 610 &&
              offsetof(TrioHistory, openNames) == 832 && offsetof(TrioHistory, deadlines) == 1332 &&
              offsetof(TrioHistory, openRealms) == 1412 && offsetof(TrioHistory, openOtherNames) == 1427);

}  // namespace forum
