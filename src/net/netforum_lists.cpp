// The lobby screens' lists and fields: the player, room, game, search and download lists filled
// from the client's tables, the profile and news fields, and what a click into a list chooses.
// Timer thread; the tables are read under tableLock, which is let go before anything is sent.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "net/hooks.h"
#include "net/netforum_client.h"
#include "net/netforum_internal.h"

namespace {

using namespace forum;

// Turns the client's tables into list rows and edit fields through netHooks, and turns clicks into
// selections or requests. Each fill method returns unless its own screen is current, so
// RefreshScreen and the menu entries can call them freely. Names are copied out under tableLock
// before they are used for requests. The Send helpers pack their arguments into zeroed records of
// fixed layout and hand them to Send.
constexpr int kList = 0;
constexpr int kStartButton = 0;
// Row 0 is game 1, so the list covers games 1 to 50.
constexpr int kGameRows = 50;
constexpr int kChatBox = 1, kChatInput = 2;
constexpr uint32_t kChatType = 3;
constexpr uint32_t kChatRecordSize = 103;
// At most 100 of the record's 103 bytes are filled, so the text stays zero-terminated.
constexpr size_t kChatTextLimit = 100;
constexpr uint32_t kMoveType = 10;

// The name of the player on a seat (1..3) of a game of the room; empty for a free seat.
void seat_name(const CNetForumClient& c, int room, int game, int seat, char (&out)[kNameSize]) {
  out[0] = '\0';
  if (!valid_room(room) || !valid_game(game) || seat < 1 || seat > kSeatsPerGame) return;
  // A seat holds an index into the room's player slots; a value outside that range leaves the name
  // empty, which callers read as a free seat.
  const int slot = c.gameSeats[room][game][seat - 1];
  if (slot >= 0 && slot < kRoomSlots) copy_field(out, sizeof out, c.players[room][slot].name, kNameSize);
}

// The start button shows only for the user on seat 1 of the current game once every seat is taken
// and its battle does not run.
bool may_start(CNetForumClient& c) {
  // Takes tableLock itself; the callers here do not hold it.
  std::lock_guard hold(c.tableLock);
  const int room = c.currentRoom.load(), game = c.currentGame.load();
  if (!valid_room(room) || !valid_game(game)) return false;
  const NetGame& g = c.games[game];
  // games is indexed by the game number, gameRunning by the number less one.
  if (g.players == 0 || c.gameRunning[game - 1] != 0) return false;
  // Two seats are the least: players 1 or 2 needs seats 1 and 2 taken, 3 or more needs all three.
  const int seats = g.players >= 3 ? 3 : 2;
  char name[kNameSize];
  // Counts down so that name holds seat 1's player when the loop ends; the comparison after it
  // relies on this order.
  for (int seat = seats; seat >= 1; --seat) {
    seat_name(c, room, game, seat, name);
    if (name[0] == '\0') return false;
  }
  return strncasecmp(name, c.userName, kNameSize) == 0;
}

// Button value 0 stands for a game the user may start, 1 for one he may not.
void show_start_button(CNetForumClient& c) {
  netHooks.setButtonValue(kStartButton, may_start(c) ? 0 : 1);
  netHooks.setButtonText(kStartButton, "Schlacht starten");
}

// The profile's fields: name, points, text, games, rank into the given edit fields.
void show_profile(const NetProfile& p, int gamesEdit, int rankEdit) {
  // Fields 1 to 3 are the same on both profile screens; games and rank go to 6 and 5 on the own
  // profile, to 5 and 8 on the search screen.
  char line[96];
  netHooks.setEditText(1, p.name);
  std::snprintf(line, sizeof line, "Punkte: %i", static_cast<int>(p.points));
  netHooks.setEditText(2, line);
  netHooks.setEditText(3, p.text);
  std::snprintf(line, sizeof line, "Spiele: %i\n\ndavon abgebrochen: %i\n", static_cast<int>(p.games),
                static_cast<int>(p.abortedGames));
  netHooks.setEditText(gamesEdit, line);
  std::snprintf(line, sizeof line, "Rang: %i", static_cast<int>(p.rank));
  netHooks.setEditText(rankEdit, line);
}

// The searchCount at the last filling. -1 differs from any real count, so the first refresh fills
// the list.
int listedSearchResults = -1;

}  // namespace

// A null text sends a record of zeros; a longer one is cut to kChatTextLimit bytes.
void CNetForumClient::SendChatLine(const char* text) {
  char line[kChatRecordSize] = {};
  if (text) std::memcpy(line, text, strnlen(text, kChatTextLimit));
  Send(line, sizeof line, kChatType);
}

// Game and seat travel as 16-bit values; -1 survives the narrowing and leaves that part of the
// move unnamed.
void CNetForumClient::SendMove(int32_t room, int32_t game, int32_t seat) {
  MoveRequest move{};
  move.room = room;
  move.game = static_cast<int16_t>(game);
  move.seat = static_cast<int16_t>(seat);
  Send(&move, sizeof move, kMoveType);
}

// Sends `size` bytes, at most kNameRequestSize. The name fills up to kNameSize - 1 of them and the
// rest stays zero, so no stray stack bytes go out.
void CNetForumClient::SendName(uint32_t type, const char* name, uint32_t size) {
  char record[kNameRequestSize] = {};
  if (size > sizeof record) size = sizeof record;
  if (name) std::memcpy(record, name, strnlen(name, kNameSize - 1));
  Send(record, size, type);
}

void CNetForumClient::SendWord(uint32_t type, int32_t value) {
  les32 word;
  word = value;
  Send(&word, sizeof word, type);
}

// Empties the chat box, edit 1; the input line in edit 2 is untouched.
void CNetForumClient::ClearChatInput() { netHooks.setEditText(kChatBox, ""); }

void CNetForumClient::FillPlayerList() {
  if (currentScreen.load() != NFS_LOBBY) return;
  // A null row starts the list afresh. It comes before the room check, so an invalid room shows no
  // players rather than old ones.
  netHooks.listAdd(kList, nullptr);
  std::lock_guard hold(tableLock);
  const int room = currentRoom.load();
  if (!valid_room(room)) return;
  // roomPlayers lists slot numbers up to the first negative one: 4, 0, -1 shows the players in
  // slots 4 and 0, in that order.
  for (int i = 0; i < kRoomSlots && roomPlayers[room][i] >= 0; ++i) {
    char name[kNameSize];
    copy_field(name, sizeof name, players[room][roomPlayers[room][i]].name, kNameSize);
    netHooks.listAdd(kList, name);
  }
}

void CNetForumClient::FillRoomList() {
  if (currentScreen.load() != NFS_ROOMS) return;
  netHooks.listAdd(kList, nullptr);
  std::lock_guard hold(tableLock);
  for (int i = 0; i < kNamedRooms; ++i) {
    char row[kRoomNameSize + 8];
    // The first kTournamentRooms rows are marked " (T)". The precision stops the read inside the
    // name field even if it has no terminator.
    std::snprintf(row, sizeof row, i < kTournamentRooms ? "%.*s (T)" : "%.*s", kRoomNameSize - 1, roomNames[i]);
    netHooks.listAdd(kList, row);
  }
}

void CNetForumClient::RefreshGameList() {
  if (currentScreen.load() != NFS_GAMES) return;
  // Refilling would lose the scroll position, so it is read first and set again once the rows
  // exist.
  const int32_t top = netHooks.listTop(kList);
  netHooks.listAdd(kList, nullptr);
  for (int row = 0; row < kGameRows; ++row) netHooks.listAdd(kList, "");
  netHooks.setListTop(kList, top);
  netHooks.setButtonValue(kStartButton, may_start(*this) ? 0 : 1);
}

void CNetForumClient::FillSearchResults() {
  if (currentScreen.load() != NFS_SEARCH) return;
  netHooks.listAdd(kList, nullptr);
  std::lock_guard hold(tableLock);
  for (int i = 0; i < searchCount && i < kSearchResults; ++i) {
    char name[kNameSize];
    copy_field(name, sizeof name, searchResults[i], kNameSize);
    netHooks.listAdd(kList, name);
  }
  // Refilling leaves no row chosen, and the count is remembered so that RefreshScreen can skip an
  // unchanged list.
  netHooks.listSelect(kList, -1);
  listedSearchResults = searchCount;
}

void CNetForumClient::ShowOwnProfile() {
  if (currentScreen.load() != NFS_PROFILE) return;
  NetProfile p;
  {
    std::lock_guard hold(tableLock);
    // A copy lets the lock go before the edit fields are set.
    p = viewedProfile;
  }
  show_profile(p, 6, 5);
}

void CNetForumClient::ShowPlayerProfile() {
  if (currentScreen.load() != NFS_SEARCH) return;
  NetProfile p;
  int results;
  {
    std::lock_guard hold(tableLock);
    p = viewedProfile;
    results = searchCount;
  }
  if (results > 0) {
    show_profile(p, 5, 8);
    char room[32];
    // Room -1 marks a player who is not logged in.
    if (static_cast<int32_t>(p.room) == -1)
      std::snprintf(room, sizeof room, "Offline");
    else
      std::snprintf(room, sizeof room, "In Raum %i", static_cast<int>(p.room));
    netHooks.setEditText(6, room);
    return;
  }
  for (int field : {1, 2, 3, 5, 6, 8}) netHooks.setEditText(field, "");
  // No results: the portrait goes too. Pointer and size are cleared under the same lock as the
  // free, so another holder of the lock never meets a freed block.
  std::lock_guard hold(tableLock);
  std::free(portrait);
  portrait = nullptr;
  portraitSize = 0;
}

void CNetForumClient::ShowNews() {
  if (currentScreen.load() != NFS_NEWS) return;
  // Held during the hook call because newsText itself is passed, not a copy. Without news the
  // field keeps its text.
  std::lock_guard hold(tableLock);
  if (newsText) netHooks.setEditText(1, newsText);
}

void CNetForumClient::RefreshScreen() {
  // The flag is cleared before drawing, so a change reported meanwhile sets it again and is drawn
  // on the next call.
  if (!screenStale.exchange(0)) return;
  switch (currentScreen.load()) {
    case NFS_LOBBY: FillPlayerList(); break;
    case NFS_GAMES: RefreshGameList(); break;
    case NFS_PROFILE: ShowOwnProfile(); break;
    case NFS_ROOMS: FillRoomList(); break;
    case NFS_NEWS: ShowNews(); break;
    case NFS_SEARCH: {
      int count;
      {
        // Only the count is read here; the lock must be free again because FillSearchResults and
        // ShowPlayerProfile take it themselves.
        std::lock_guard hold(tableLock);
        count = searchCount;
      }
      // Filling the results clears the chosen row: only when the search brought new ones.
      if (count != listedSearchResults) FillSearchResults();
      ShowPlayerProfile();
      break;
    }
    case NFS_DOWNLOAD: FillDownloadList(); break;
    default: break;
  }
}

// Rows count from 0, games and rooms from 1, so row 4 chooses game 5 or room 5. The lobby and the
// search keep the plain row. A search row also requests that player's profile and portrait.
void CNetForumClient::SelectPlayerRow(int32_t row) {
  switch (currentScreen.load()) {
    case NFS_LOBBY: selectedPlayer.store(row); return;
    case NFS_GAMES: currentGame.store(row + 1); return;
    case NFS_ROOMS: selectedRoom.store(row + 1); return;
    case NFS_SEARCH: {
      char name[kNameSize];
      {
        std::lock_guard hold(tableLock);
        if (row < 0 || row >= kSearchResults || row >= searchCount) return;
        selectedSearchResult.store(row);
        copy_field(name, sizeof name, searchResults[row], kNameSize);
      }
      SendName(kProfileRequest, name, kNameRequestSize);
      {
        // The old portrait is dropped before the new one is requested; the other way round, a
        // quick answer could be freed here.
        std::lock_guard hold(tableLock);
        std::free(portrait);
        portrait = nullptr;
        portraitSize = 0;
      }
      SendName(kPortraitRequest, name, kNameRequestSize);
      return;
    }
    default: return;
  }
}

// Returns true only when a move was requested, with replyState at -1 for its answer. A click
// outside the three seat parts just chooses the game and updates the start button.
bool CNetForumClient::ClickGameList(int32_t row, int32_t part) {
  if (currentScreen.load() != NFS_GAMES) return false;
  if (row < 0 || row >= kGameRows) return false;
  const int game = row + 1;
  currentGame.store(game);
  if (part < 1 || part > kSeatsPerGame) {
    show_start_button(*this);
    return false;
  }
  const int room = currentRoom.load();
  bool own;
  {
    std::lock_guard hold(tableLock);
    char name[kNameSize];
    seat_name(*this, room, game, part, name);
    own = name[0] != '\0' &&
          (part == 1 ? strncasecmp(name, userName, kNameSize) == 0 : strncmp(name, userName, kNameSize) == 0);
  }
  replyState.store(-1);
  // A click on the user's own seat gives it up: the move names the room with game and seat -1. Any
  // other seat, free or taken, is asked for.
  if (own)
    SendMove(room, -1, -1);
  else
    SendMove(room, game, part);
  return true;
}
