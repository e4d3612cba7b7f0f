// The server's messages on the receive thread. Each payload is copied into an area of its type's
// own size (a longer one cut, a shorter one zero-filled), and every room, slot, game and seat it
// names is checked before it indexes a table.
#include <sodium.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "base/registry.h"
#include "base/shared_flags.h"
#include "data/level_file.h"
#include "net/game_session.h"
#include "net/hooks.h"
#include "net/mp_level.h"
#include "net/netforum_client.h"
#include "net/netforum_internal.h"

namespace {

using namespace forum;

// Slots count from 0, so kRoomSlots itself is already outside the table.
bool valid_slot(int slot) { return slot >= 0 && slot < kRoomSlots; }
// -1 stands for no game, so a player who sits in none passes this check.
bool valid_game_or_none(int game) { return game == -1 || valid_game(game); }
// Seats in these messages count from 1 up to and including kSeatsPerGame, with -1 for no seat,
// while the seatBytes of a game are indexed from 0.
bool valid_seat_or_none(int seat) { return seat == -1 || (seat >= 1 && seat <= kSeatsPerGame); }
bool valid_running_index(int index) { return index >= 0 && index < kGames; }

// Every lobby screen that shows lists redraws on these changes.
void refresh_lists(const CNetForumClient& client) {
  // The screen is read once, so the three comparisons judge the same value even if another thread
  // changes it meanwhile.
  const int screen = client.currentScreen.load();
  if (screen == NFS_LOBBY || screen == NFS_ROOMS || screen == NFS_GAMES) redraw_forum_screen();
}
void redraw_on(const CNetForumClient& client, int screen) {
  if (client.currentScreen.load() == screen) redraw_forum_screen();
}

constexpr int kTitleEdit = 0;
constexpr int kNewGameLevelEdit = 1;

}  // namespace

// The stale mark is set before the event is posted, so whoever handles the event already finds it.
void redraw_forum_screen() {
  netForumClient.screenStale.store(1);
  post_input_event(IE_TIMER);
}

// The field needs no terminator: strnlen stops at the first zero or at size. The result is cut to
// outSize - 1 characters and ended, so "ABCDEF" into 4 bytes gives "ABC". With outSize 0 nothing
// is written, and bytes behind the new terminator keep their old values.
void copy_field(char* out, size_t outSize, const char* field, size_t size) {
  if (outSize == 0) return;
  const size_t n = std::min(strnlen(field, size), outSize - 1);
  std::memcpy(out, field, n);
  out[n] = '\0';
}

// Puts the line into the chat of the client's current room, newest at index 0. It takes tableLock
// itself, so the callers in Dispatch leave their own locked block first.
void CNetForumClient::add_chat_line(const char* text) {
  const int room = currentRoom.load();
  if (!valid_room(room)) return;
  std::lock_guard hold(tableLock);
  // Moves every line down by one and drops the oldest. Source and destination overlap, which
  // memmove allows and memcpy does not.
  std::memmove(chat[room][1], chat[room][0], sizeof chat[room] - sizeof chat[room][0]);
  copy_field(chat[room][0], kChatLineSize, text, kChatLineSize - 1);
}

// The type selects the record that the payload is read as, and an unknown type is ignored. Where
// an action waits for the answer, replyState 1 lets it go on and 0 ends the wait without success.
void CNetForumClient::Dispatch(int16_t type) {
  switch (type) {
    case 0: login_answer(type); return;
    case 1: {
      const auto rec = take<PlayerEnters>(*this);
      const int room = rec.room, slot = rec.slot, game = rec.game, seat = rec.seat;
      // One bad field drops the whole message before any table is touched.
      if (!valid_room(room) || !valid_slot(slot) || !valid_game_or_none(game) || !valid_seat_or_none(seat)) return;
      char name[kNameSize];
      copy_field(name, sizeof name, rec.name, sizeof rec.name);
      {
        std::lock_guard hold(tableLock);
        NetPlayer& p = players[room][slot];
        // Wipes what the slot's previous occupant left, so fields that this message does not set
        // start at zero.
        std::memset(&p, 0, sizeof p);
        std::memcpy(p.name, name, sizeof name);
        p.room = static_cast<int16_t>(room);
        p.game = static_cast<int16_t>(game);
        p.seat = static_cast<int16_t>(seat);
        // The index is derived from players and is rebuilt under the same lock, so no holder of
        // the lock sees the two disagree.
        RebuildRoomIndex();
      }
      char line[kChatLineSize];
      // Room 0 is the lobby and has no entry in roomNames, which starts with room 1: room 3 is
      // named by roomNames[2].
      if (room == 0)
        std::snprintf(line, sizeof line, "%s betritt die Lobby", name);
      else
        std::snprintf(line, sizeof line, "%s betritt %s", name, roomNames[room - 1]);
      add_chat_line(line);
      refresh_lists(*this);
      return;
    }
    case 2: {
      const auto rec = take<PlayerLeaves>(*this);
      // The room is taken from the client's own state and not from the message, so the slot refers
      // to the room the client is in now.
      const int room = currentRoom.load(), slot = rec.slot;
      if (!valid_room(room) || !valid_slot(slot)) return;
      char name[kNameSize];
      copy_field(name, sizeof name, rec.name, sizeof rec.name);
      {
        std::lock_guard hold(tableLock);
        // Only the name is cleared; room, game and seat stay in the slot until a later message
        // overwrites them.
        std::memset(players[room][slot].name, 0, kNameSize);
        RebuildRoomIndex();
      }
      char line[kChatLineSize];
      if (room == 0)
        std::snprintf(line, sizeof line, "%s verl\xE4\xDFt die Lobby", name);
      else
        std::snprintf(line, sizeof line, "%s verl\xE4\xDFt %s", name, roomNames[room - 1]);
      add_chat_line(line);
      refresh_lists(*this);
      return;
    }
    case 3: {
      char text[kChatLineSize] = {};
      // One byte less than the buffer is requested, so the zero from the initialiser remains as
      // terminator.
      GetPayload(text, sizeof text - 1);
      add_chat_line(text);
      refresh_lists(*this);
      return;
    }
    case 6: {
      const auto rec = take<MoveAnswer>(*this);
      const int sub = rec.subCode;
      // Subcode 0 takes the client out of its game, 3 ends the wait and changes nothing, 1 is the
      // client's own move, and 2 only updates the player tables.
      if (sub == 0) {
        currentGame.store(-1);
        replyState.store(0);
        return;
      }
      if (sub == 3) {
        replyState.store(0);
        return;
      }
      if (sub != 1 && sub != 2) return;
      const int room = rec.room, game = rec.game, seat = rec.seat, slot = rec.slot;
      // The slot is left out here: with a bad slot the client's own move still counts, and just
      // the table entry is skipped.
      const bool valid = valid_room(room) && valid_game_or_none(game) && valid_seat_or_none(seat);
      if (sub == 1) {
        // Only a move that names a room and game of the tables becomes the client's own.
        if (!valid) {
          replyState.store(0);
          return;
        }
        currentRoom.store(room);
        currentGame.store(game);
      }
      if (valid && valid_slot(slot)) {
        std::lock_guard hold(tableLock);
        NetPlayer& p = players[room][slot];
        p.seat = static_cast<int16_t>(seat);
        p.room = static_cast<int16_t>(room);
        p.game = static_cast<int16_t>(game);
        RebuildRoomIndex();
      }
      // The waiting action goes on once the tables show the move.
      if (sub == 1) replyState.store(1);
      if (valid) refresh_lists(*this);
      return;
    }
    case 7: data_block(); return;
    case 8: auth_answer(); return;
    case 16:
    case 17: {
      const auto rec = take<GameRunning>(*this);
      const int index = rec.index;
      // gameRunning has no room index and holds the current room's games, so a message about
      // another room must not touch it.
      if (rec.room != currentRoom.load() || !valid_running_index(index)) return;
      {
        std::lock_guard hold(tableLock);
        // Type 16 marks the game as running, type 17 clears the mark.
        gameRunning[index] = type == 16 ? 1 : 0;
      }
      redraw_on(*this, NFS_GAMES);
      return;
    }
    case 18: {
      const auto rec = take<GamesRunning>(*this);
      if (rec.room != currentRoom.load()) return;
      {
        std::lock_guard hold(tableLock);
        // -1 means not running and any other value means running, so -1, 0, 5 become 0, 1, 1.
        for (int i = 0; i < kGames; ++i) gameRunning[i] = rec.running[i] == -1 ? 0 : 1;
      }
      redraw_on(*this, NFS_GAMES);
      return;
    }
    case 150: game_start(); return;
    case 151: {
      const auto rec = take<GameOpened>(*this);
      const int number = rec.number;
      if (!valid_game(number)) return;
      {
        std::lock_guard hold(tableLock);
        games[number] = rec.game;
        // The name is ended before the lock is released, so a reader under the lock does not meet
        // an unterminated one.
        games[number].levelName[sizeof games[number].levelName - 1] = '\0';
      }
      redraw_on(*this, NFS_GAMES);
      return;
    }
    case 152: {
      const auto number = static_cast<int32_t>(take<les32>(*this));
      if (!valid_game(number)) return;
      {
        std::lock_guard hold(tableLock);
        // Only the player count goes to 0; the level name and seat bytes stay in the entry.
        games[number].players = 0;
      }
      redraw_on(*this, NFS_GAMES);
      return;
    }
    case 153: {
      // The answer to creating a game: 0 fills the client's own table entry from the values it
      // chose, 1 empties it and reports the failure. Other results leave the wait as it is.
      const auto result = static_cast<int32_t>(take<les32>(*this));
      const int game = currentGame.load();
      if (result == 0) {
        if (valid_game(game)) {
          char level[kLevelNameSize] = {};
          netHooks.getEditText(kNewGameLevelEdit, level, sizeof level);
          LevelTrailer trailer{};
          const bool known = read_mp_level_trailer(level, &trailer) != 0;
          std::lock_guard hold(tableLock);
          NetGame& g = games[game];
          g.players = static_cast<uint8_t>(newGamePlayers);
          copy_field(g.levelName, sizeof g.levelName, level, sizeof level);
          for (int i = 0; i < kSeatsPerGame; ++i) {
            const int slot = newGameSlots[i];
            // The realm comes from the level's trailer; an unreadable trailer or a slot outside
            // its sides gives 0.
            const int realm = known && slot >= 0 && slot < kSeatsPerGame ? trailer.info.partySides[slot] : 0;
            // The realm goes into the high four bits and the slot into the low four: realm 4 in
            // slot 1 gives 0x41. ReportGameResult later shifts the realm out again, and a slot of
            // -1 is stored as 15.
            g.seatBytes[i] = static_cast<uint8_t>(((realm & 0x0F) << 4) | (slot & 0x0F));
          }
        }
        replyState.store(1);
      } else if (result == 1) {
        if (valid_game(game)) {
          std::lock_guard hold(tableLock);
          games[game].players = 0;
        }
        set_net_message("Spiel erstellen nicht m\xF6glich!");
        post_forum_event(-14);
        replyState.store(0);
        redraw_on(*this, NFS_GAMES);
      }
      return;
    }
    case 154: {
      int32_t awaited = 1;
      // Changes serverAck only while it is 1, the value ReportGameResult sets before sending. An
      // acknowledgement nobody awaits therefore has no effect. A failed exchange overwrites
      // awaited, hence the local variable.
      serverAck.compare_exchange_strong(awaited, 3);
      return;
    }
    case 155: {
      const auto mail = take<NetMail>(*this);
      NetMail ended = mail;
      ended.topic[sizeof ended.topic - 1] = '\0';
      ended.sender[sizeof ended.sender - 1] = '\0';
      ended.text[sizeof ended.text - 1] = '\0';
      AppendMail(ended);
      // The flag is raised after the mail has been appended, so whoever sees it can already find
      // the mail.
      newMail.store(1);
      return;
    }
    case 156: {
      const auto rec = take<SearchAnswer>(*this);
      // Results come in several messages, and one with an empty first name closes the list. Names
      // gather under searchPending, and only now does that number become searchCount: 20 names,
      // then 5, then the closing message give 25, if the table holds that many.
      if (rec.names[0][0] == '\0') {
        {
          std::lock_guard hold(tableLock);
          searchCount = searchPending;
          searchPending = 0;
        }
        replyState.store(1);
        redraw_on(*this, NFS_SEARCH);
        return;
      }
      std::lock_guard hold(tableLock);
      for (const auto& name : rec.names) {
        // Empty entries are skipped, and names beyond kSearchResults are dropped instead of
        // running past the table.
        if (name[0] == '\0' || searchPending >= kSearchResults) continue;
        copy_field(searchResults[searchPending++], kNameSize, name, kNameSize);
      }
      return;
    }
    case 157: {
      const auto result = static_cast<int32_t>(take<les32>(*this));
      static constexpr const char* kMailAnswers[] = {
          "Mail angekommen!\nUser ist online", "Mail angekommen!\nUser ist offline",
          "Mail nicht angekommen!\nMailbox ist voll", "Mail nicht angekommen!\nunbekannter User"};
      forumCalls.showMessage(result >= 0 && result < 4 ? kMailAnswers[result] : "Mailresponse");
      // The wait ends with 1 even when the mail was not delivered; the message box has already
      // told the user the outcome.
      replyState.store(1);
      return;
    }
    case 158: {
      uint8_t area[kForumAreaSize];
      GetPayload(area, sizeof area);
      // The payload starts with a four-byte count, followed by zero-terminated names back to back.
      // The length that really arrived bounds the parsing, so the zero-filled rest of the area is
      // not read as empty names.
      const uint32_t length = std::min<uint32_t>(payload_length(), sizeof area);
      const int32_t count = std::clamp(read_le32s(area), 0, kDownloads);
      {
        std::lock_guard hold(tableLock);
        std::memset(downloads, 0, sizeof downloads);
        uint32_t at = 4;
        int taken = 0;
        // Stops at the claimed count or at the end of the data, whichever comes first. With "ab"
        // and "c" the names start at 4 and 7, and the next position is 9. A last name without its
        // terminator ends at length, and the step past it ends the loop.
        for (; taken < count && at < length; ++taken) {
          const auto* name = reinterpret_cast<const char*>(area + at);
          const size_t n = strnlen(name, length - at);
          copy_field(downloads[taken], kDownloadNameSize, name, n);
          at += static_cast<uint32_t>(n) + 1;
        }
        downloadCount = taken;
      }
      replyState.store(1);
      if (currentScreen.load() == NFS_DOWNLOAD) {
        netHooks.setEditText(kTitleEdit, "Download");
        redraw_forum_screen();
      }
      return;
    }
    case 159: {
      int16_t counts[kNamedRooms];
      uint8_t area[sizeof counts];
      GetPayload(area, sizeof area);
      // Each count is decoded from two little-endian bytes, so the result does not depend on the
      // machine's byte order.
      for (int i = 0; i < kNamedRooms; ++i) counts[i] = read_le16s(area + 2 * i);
      {
        std::lock_guard hold(tableLock);
        std::memcpy(roomOpenGames, counts, sizeof counts);
      }
      redraw_on(*this, NFS_ROOMS);
      return;
    }
    case 160: {
      const auto result = static_cast<int32_t>(take<les32>(*this));
      if (result < 0 || result > 2) return;
      int32_t awaited = 1;
      // Results 0, 1 and 2 become 2, 3 and 4, which keeps them apart from the awaiting value 1;
      // result 1 gives the same 3 as message type 154.
      serverAck.compare_exchange_strong(awaited, result + 2);
      return;
    }
    default: return;
  }
}

// Handles the steps before the login proper. Subcode 1 asks for the credentials and leaves
// replyState alone, because the wait goes on until login_answer or a later message ends it.
void CNetForumClient::auth_answer() {
  const auto rec = take<AuthAnswer>(*this);
  switch (static_cast<int32_t>(rec.subCode)) {
    case 0: {
      char address[kAddressSize];
      copy_field(address, sizeof address, rec.text, sizeof rec.text);
      write_registry_string("GH2_NETFORUM_AUTHIP", address);
      replyState.store(0);
      show_net_forum_status(16);
      return;
    }
    case 1: {
      LoginRecord login{};
      login.code = loginKind.load();
      {
        std::lock_guard hold(tableLock);
        copy_field(login.userName, sizeof login.userName, userName, sizeof userName);
        copy_field(login.password, sizeof login.password, password, sizeof password);
      }
      Send(&login, sizeof login, 0);
      // sodium_memzero is not optimised away, as a memset on a local about to go out of scope
      // could be, so the password does not linger on the stack.
      sodium_memzero(&login, sizeof login);
      return;
    }
    case 7:
      replyState.store(0);
      post_forum_event(-10, "I_GETUPDATE");
      return;
    default:
      replyState.store(0);
      show_net_forum_status(14);
      return;
  }
}

// Runs the login in steps: 2 or 7 names the game server, which is connected and answered with code
// 1, and 4 is answered with code 3. Success leaves replyState alone here; the profile block that
// data_block receives on the login screen sets it to 1. All other codes end the wait with 0.
void CNetForumClient::login_answer(int16_t type) {
  auto rec = take<LoginRecord>(*this);
  const int32_t sub = rec.code;
  // Answers keep the rest of the server's record; the own credentials go in at their offsets.
  auto send_code = [&](int32_t code) {
    rec.code = code;
    {
      std::lock_guard hold(tableLock);
      // copy_field writes no further than the terminator, so both fields are cleared first;
      // otherwise the server's bytes would remain behind a shorter name or password.
      std::memset(rec.userName, 0, sizeof rec.userName);
      std::memset(rec.password, 0, sizeof rec.password);
      copy_field(rec.userName, sizeof rec.userName, userName, sizeof userName);
      copy_field(rec.password, sizeof rec.password, password, sizeof password);
    }
    Send(&rec, sizeof rec, static_cast<uint32_t>(type));
  };
  switch (sub) {
    case 2:
    case 7: {
      if (sub == 2) {
        netHooks.setEditText(kTitleEdit, "Verbinde mit Spieleserver...");
        char name[kNameSize];
        {
          std::lock_guard hold(tableLock);
          copy_field(name, sizeof name, userName, sizeof userName);
        }
        // Written from a local copy, so the lock is not held during the registry call.
        write_registry_string("GH2_NETFORUM_USERNAME", name);
      } else {
        netHooks.setEditText(kTitleEdit, "Verbinde mit SpielServer...");
      }
      {
        // Address and port must be in place before ConnectGameServer, which is given neither as an
        // argument.
        std::lock_guard hold(tableLock);
        copy_field(gameAddress, sizeof gameAddress, rec.address, sizeof rec.address);
        gamePort = rec.port;
      }
      if (!ConnectGameServer()) {
        replyState.store(0);
        show_net_forum_status(9);
        // Leaves by break and not by return, so that the record is still wiped below the switch.
        break;
      }
      send_code(1);
      break;
    }
    case 4:
      netHooks.setEditText(kTitleEdit, "Login beim Spieleserver OK!");
      send_code(3);
      break;
    case 5:
      replyState.store(0);
      show_net_forum_status(6);
      break;
    case 8:
      replyState.store(0);
      show_net_forum_status(11);
      break;
    case 10:
      replyState.store(0);
      show_net_forum_status(7);
      break;
    case 11:
      replyState.store(0);
      show_net_forum_status(8);
      break;
    default: replyState.store(0); break;
  }
  sodium_memzero(&rec, sizeof rec);
}
