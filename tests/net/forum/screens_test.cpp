// The lobby screens' actions against the fake servers: the login checks, the games list's start
// button and seat clicks, the reply rule of mails, the new game's settings toggle, the result
// confirmation, and what the lists show.
#include <cstring>

#include "base/registry.h"
#include "data/level_file.h"
#include "forum_fixture.h"
#include "net/game_session.h"
#include "net/netforum_actions.h"
#include "net/setup_calls.h"
#include "platform/sys/clock.h"
#include "ui/battle/lobby_dialogs.h"
#include "ui/screen/modal_dialog.h"

namespace forumtest {
namespace {

using namespace forum;

// The fixture plays the user: it fills the edit fields, seats players directly in the client's
// table and reads back the messages shown and the requests that reached the fake server.
class Screens : public ForumTest {
 protected:
  // Edit 1 holds the name, 2 the password and 3 its confirmation. The recorded calls are shared,
  // so they are written under their lock.
  void set_edits(const std::string& name, const std::string& password, const std::string& confirmation = "") {
    std::lock_guard hold(callsLock);
    calls.editText[1] = name;
    calls.editText[2] = password;
    calls.editText[3] = confirmation;
  }
  // A copy is returned, so the caller can compare it after the lock is gone.
  std::vector<std::string> shown() {
    std::lock_guard hold(callsLock);
    return calls.messages;
  }
  // A player of room 2 on a seat of a game of it.
  void seat(int slot, const char* name, int game, int seat) {
    NetPlayer& p = client.players[2][slot];
    std::snprintf(p.name, sizeof p.name, "%s", name);
    p.room = 2;
    p.game = static_cast<int16_t>(game);
    p.seat = static_cast<int16_t>(seat);
    // The table was changed behind the client's back, so its room index must be rebuilt before
    // lists and seat checks see the player.
    client.RebuildRoomIndex();
  }
  // The last message the server got, as a record.
  template <class Record>
  Record last(uint16_t type, size_t count) {
    // The count is the total since the server began to record, not the number of new messages, so
    // a test with several requests raises it each time. If the message does not come, an empty
    // record is returned after the failed expectation.
    EXPECT_TRUE(auth->wait_messages(count, kWaitMs));
    const auto m = auth->messages();
    Record r{};
    if (m.size() < count) return r;
    EXPECT_EQ(m[count - 1].type, type);
    EXPECT_EQ(m[count - 1].payload.size(), sizeof r);
    std::memcpy(&r, m[count - 1].payload.data(), std::min(sizeof r, m[count - 1].payload.size()));
    return r;
  }
};

TEST_F(Screens, TheLoginRefusesNamesAndPasswordsOutsideTheirLengthsBeforeItConnects) {
  // The server listens and its address is in the registry, so a connection would succeed if one
  // were tried. Only the length checks can stop the login here.
  ASSERT_TRUE(auth->listen(address(1), kForumPort));
  write_registry_string("GH2_NETFORUM_AUTHIP", address(1).c_str());
  struct Case {
    std::string name, password, message;
  };
  const Case refused[] = {
      {std::string(20, 'n'), "geheim", "Username zu lang"},
      {"Hagen", "1234", "Passwort zu kurz"},
      {"Hagen", std::string(10, 'p'), "Passwort zu lang"},
      {std::string(25, 'n'), "1", "Username zu lang"},  // the name is checked first
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.message);
    set_edits(c.name, c.password);
    calls.messages.clear();
    EXPECT_EQ(LoginToAuthServer(), 0);
    // The comparison with a list of one also proves that a single message is shown, even when both
    // name and password are wrong.
    EXPECT_EQ(shown(), std::vector<std::string>{c.message});
    // The state stays 0 because no request is waiting for an answer.
    EXPECT_EQ(client.replyState.load(), 0);
  }
  // The short wait shows that none of the four refusals opened a connection.
  EXPECT_FALSE(auth->accept(200));
}

TEST_F(Screens, NamesOfNineteenAndPasswordsOfFiveToNineCharactersLogIn) {
  write_registry_string("GH2_NETFORUM_AUTHIP", address(1).c_str());
  struct Case {
    std::string name, password;
  };
  // These are the accepted limits: 19 characters for a name, and 5 and 9 for a password. One step
  // beyond each is refused in the test above.
  for (const Case& c : {Case{std::string(19, 'n'), "12345"}, Case{"Hagen", "123456789"}}) {
    SCOPED_TRACE(c.password);
    // Each round logs in from the start, so it needs servers that have seen no earlier connection
    // or message.
    new_servers();
    ASSERT_TRUE(auth->listen(address(1), kForumPort));
    set_edits(c.name, c.password);
    EXPECT_EQ(LoginToAuthServer(), 1);
    ASSERT_TRUE(auth->accept(kWaitMs));
    ASSERT_TRUE(auth->wait_messages(1, kWaitMs));
    EXPECT_EQ(auth->messages()[0].type, 8);
    // -1 means that the request is out and its answer has not come yet.
    EXPECT_EQ(client.replyState.load(), -1);
    // Kind 1 is the login to an existing account; creating an account uses kind 0.
    EXPECT_EQ(client.loginKind.load(), 1);
    EXPECT_EQ(std::string(client.userName), c.name);
    EXPECT_EQ(calls.edits[0], "Verbinden...");
    EXPECT_TRUE(shown().empty());
    client.Disconnect();
  }
}

TEST_F(Screens, WithoutTheServersAddressNoConnectionIsTried) {
  // The server is reachable, so the refusal comes from the address missing in the registry and not
  // from a failed connection.
  ASSERT_TRUE(auth->listen(address(1), kForumPort));
  set_edits("Hagen", "geheim");
  EXPECT_EQ(LoginToAuthServer(), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{"IP des Servers nicht in der Registry gefunden!"});
  EXPECT_FALSE(auth->accept(200));
  EXPECT_EQ(client.state.load(), NF_SOCKETS);
}

TEST_F(Screens, ANewAccountChecksItsConfirmationFirstAndLogsInAsNew) {
  write_registry_string("GH2_NETFORUM_AUTHIP", address(1).c_str());
  // Name, password and confirmation are all wrong, and the confirmation is the one reported.
  set_edits(std::string(30, 'n'), "12", "13");
  EXPECT_EQ(CreateNewUser(), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{"Passworte sind nicht gleich"});
  set_edits(std::string(30, 'n'), "12", "12");
  EXPECT_EQ(CreateNewUser(), 0);
  // The short password is reported although the name has 30 characters. The login does it the
  // other way round and reports the name first. The messages are not cleared in between, so the
  // newest one is looked at.
  EXPECT_EQ(shown().back(), "Passwort zu kurz");
  ASSERT_TRUE(auth->listen(address(1), kForumPort));
  set_edits("Neuling", "geheim", "geheim");
  EXPECT_EQ(CreateNewUser(), 1);
  ASSERT_TRUE(auth->accept(kWaitMs));
  EXPECT_EQ(client.loginKind.load(), 0);
}

TEST_F(Screens, TheStartButtonShowsOnlyForSeatOnesUserWithEverySeatTakenAndNoBattle) {
  std::snprintf(client.userName, sizeof client.userName, "Hagen");
  client.currentScreen.store(NFS_GAMES);
  client.currentRoom.store(2);
  struct Case {
    const char* what;
    int players;
    const char* seats[3];  // null: free
    bool running;
    int32_t button;  // 0 shown, 1 hidden
  };
  const Case cases[] = {
      {"three seats taken", 3, {"hagen", "Volker", "Gunther"}, false, 0},
      {"third seat free", 3, {"Hagen", "Volker", nullptr}, false, 1},
      {"battle running", 3, {"Hagen", "Volker", "Gunther"}, true, 1},
      {"another on seat 1", 3, {"Volker", "Hagen", "Gunther"}, false, 1},
      {"a game of two", 2, {"Hagen", "Volker", nullptr}, false, 0},
      {"no game", 0, {nullptr, nullptr, nullptr}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Players of the case before would otherwise keep their seats and make a free seat look taken.
    std::memset(client.players, 0, sizeof client.players);
    for (int s = 0; s < 3; ++s)
      if (c.seats[s]) seat(s, c.seats[s], 4, s + 1);
    client.games[4].players = static_cast<uint8_t>(c.players);
    // Row 3 of the list is game 4, but the running flags count like the rows, so entry 3 belongs
    // to it.
    client.gameRunning[3] = c.running;
    calls.buttons.clear();
    // Part 0 is the row outside its seats. Such a click only selects the game and returns false.
    EXPECT_FALSE(client.ClickGameList(3, 0));
    EXPECT_EQ(client.currentGame.load(), 4);
    EXPECT_EQ(calls.buttons[0], c.button);
    EXPECT_EQ(calls.buttonTexts[0], "Schlacht starten");
    // The recorded state is dropped first, so the check below sees what the refresh itself sets
    // and not what the click left.
    calls.buttons.clear();
    client.RefreshGameList();
    EXPECT_EQ(calls.buttons[0], c.button);
  }
  EXPECT_EQ(calls.list.size(), 50u);
}

TEST_F(Screens, AClickOnTheOwnSeatLeavesItAndOnAnyOtherSeatTakesIt) {
  ASSERT_TRUE(connect_client());
  std::snprintf(client.userName, sizeof client.userName, "Hagen");
  client.currentScreen.store(NFS_GAMES);
  client.currentRoom.store(2);
  client.games[4].players = 3;
  seat(0, "HAGEN", 4, 1);
  seat(1, "Volker", 4, 2);
  struct Case {
    int part;
    int32_t game, seat;
  };
  // Part 1 is the user's own seat, so the request carries -1 for game and seat, which means
  // leaving. Seat 2 is asked for even though Volker sits there; the client sends the request all
  // the same.
  const Case cases[] = {{1, -1, -1}, {2, 4, 2}, {3, 4, 3}};
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    // Resetting the state ties the -1 that follows to this click.
    client.replyState.store(0);
    EXPECT_TRUE(client.ClickGameList(3, c.part));
    EXPECT_EQ(client.replyState.load(), -1);
    const auto move = last<MoveRequest>(10, ++sent);
    EXPECT_EQ(static_cast<int32_t>(move.room), 2);
    EXPECT_EQ(static_cast<int16_t>(move.game), c.game);
    EXPECT_EQ(static_cast<int16_t>(move.seat), c.seat);
  }
  // Seats 2 and 3 compare names exactly: a differently written own name is another player.
  seat(1, "hagen", 4, 2);
  EXPECT_TRUE(client.ClickGameList(3, 2));
  EXPECT_EQ(static_cast<int16_t>(last<MoveRequest>(10, ++sent).game), 4);
  // Outside the games screen a click on a seat has no effect and returns false.
  client.currentScreen.store(NFS_LOBBY);
  EXPECT_FALSE(client.ClickGameList(3, 1));
}

MailRecord offered;
int32_t mailAnswer = 0;

TEST_F(Screens, AReplyPutsAwInFrontOfShortTopicsThatAreNoReplyYet) {
  setupCalls.runDialog = [](ModalDialogProc, void* argument) {
    // The record is copied while the dialog is open, because it belongs to the caller and may not
    // outlive the call.
    offered = *static_cast<MailRecord*>(argument);
    dialogResult = mailAnswer;
  };
  mailAnswer = 0;
  client.currentScreen.store(NFS_MAILBOX);
  client.mailCount = 1;
  std::snprintf(client.mails[0].sender, sizeof client.mails[0].sender, "Volker");
  struct Case {
    std::string topic, reply;
  };
  // The prefix takes four characters and is added as long as the result has at most 48: a topic of
  // 44 gets it, one of 45 stays as it is. An existing prefix is recognised in either case and is
  // not doubled.
  const Case cases[] = {
      {"Hallo", "AW: Hallo"},
      {"AW: Hallo", "AW: Hallo"},
      {"aw: hallo", "aw: hallo"},
      {std::string(44, 't'), "AW: " + std::string(44, 't')},
      {std::string(45, 't'), std::string(45, 't')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    std::snprintf(client.mails[0].topic, sizeof client.mails[0].topic, "%s", c.topic.c_str());
    client.selectedMail.store(0);
    OnReplyMail();
    EXPECT_EQ(std::string(offered.recipient), "Volker");
    EXPECT_EQ(std::string(offered.topic), c.reply);
  }

  // On OK the mail goes out with the user as its sender.
  ASSERT_TRUE(connect_client());
  std::snprintf(client.userName, sizeof client.userName, "Hagen");
  // The topic of the last case, 45 characters without a prefix, is still in the mailbox and is
  // therefore the one that goes out.
  mailAnswer = 1;
  OnReplyMail();
  EXPECT_EQ(client.replyState.load(), -1);
  const auto out = last<MailOut>(102, 1);
  EXPECT_STREQ(out.recipient, "Volker");
  EXPECT_STREQ(out.sender, "Hagen");
  EXPECT_EQ(std::string(out.topic), std::string(45, 't'));
}

TEST_F(Screens, InATournamentRoomTheDefaultToggleOnlyShowsItsMessage) {
  // The setting starts at 1 to show that the refusal in a tournament room also puts it back to 0.
  gameSession.settings.custom = 1;
  client.currentRoom.store(3);
  OnNeuesSpielDefault();
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "In Turnierr\xE4umen ist es nicht m\xF6glich, die Defaulteinstellungen zu \xE4ndern!"});
  EXPECT_EQ(gameSession.settings.custom, 0);
  // Room 12 is beyond the first ten rooms, which are the tournament rooms, so here the toggle
  // works.
  client.currentRoom.store(12);
  OnNeuesSpielDefault();
  EXPECT_EQ(gameSession.settings.custom, 1);
  EXPECT_EQ(calls.buttonTexts[1], "Defaulteinstellungen aus");
  // Button 3 follows the setting: shown (0) while custom settings are on, hidden (1) while they
  // are off.
  EXPECT_EQ(calls.buttons[3], 0);
  OnNeuesSpielDefault();
  EXPECT_EQ(gameSession.settings.custom, 0);
  EXPECT_EQ(calls.buttonTexts[1], "Defaulteinstellungen ein");
  EXPECT_EQ(calls.buttons[3], 1);
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(Screens, TheGamesScreenShowsAResultsConfirmationExactlyOnce) {
  client.currentRoom.store(0);
  struct Case {
    int32_t ack;
    const char* message;
  };
  const Case cases[] = {
      {2, "Ergebnisbest\xE4tigung erfolgt"},
      {3, "Timeout\nJemand hat falsche oder gar keine Ergebnisse gesendet"},
      {4, "Jemand hat das Spiel vorzeitig beendet!\nEs wird nicht gewertet"},
  };
  for (const Case& c : cases) {
    calls.messages.clear();
    client.serverAck.store(c.ack);
    // The first entry shows the message and sets the state back to 0. The second finds nothing
    // left to show, which the list of exactly one message proves.
    EnterISpiele();
    EnterISpiele();
    EXPECT_EQ(shown(), std::vector<std::string>{c.message});
    EXPECT_EQ(client.serverAck.load(), 0);
  }
  EXPECT_EQ(client.currentScreen.load(), NFS_GAMES);
  EXPECT_EQ(calls.edits[0], "Raum 0");
}

TEST_F(Screens, AConfirmationThatNeverComesCountsAsATimeoutAfterThirtySeconds) {
  // The wait measures its time on this clock, so the test does not have to last thirty real
  // seconds.
  plat::FakeClock clock;
  plat::set_clock(&clock);
  // State 1 means that the results were sent and their confirmation is still awaited.
  client.serverAck.store(1);
  const uint32_t start = plat::GetTickCount();
  EnterISpiele();
  const uint32_t waited = plat::GetTickCount() - start;
  // The clock is a local object, so it must be taken out of use before the test ends.
  plat::set_clock(nullptr);
  EXPECT_GE(waited, kResultConfirmWaitMs);
  EXPECT_LT(waited, kResultConfirmWaitMs + 1000);
  EXPECT_EQ(shown(), std::vector<std::string>{"Timeout\nJemand hat falsche oder gar keine Ergebnisse gesendet"});
}

TEST_F(Screens, AConfirmationArrivingWhileTheScreenWaitsIsShown) {
  ASSERT_TRUE(connect_client());
  client.serverAck.store(1);
  // Four zero bytes are the good answer. It ends the wait with the same message as state 2 in the
  // table of confirmations.
  serve(160, {0, 0, 0, 0});
  EnterISpiele();
  EXPECT_EQ(shown(), std::vector<std::string>{"Ergebnisbest\xE4tigung erfolgt"});
}

TEST_F(Screens, TheListsShowTheirScreensTablesAndARedrawFillsThemAgain) {
  ASSERT_TRUE(connect_client());
  seat(0, "Hagen", -1, -1);
  // Names start at 1 while the index starts at 0, so row 4 of the list selects room 5 below.
  for (int i = 0; i < kNamedRooms; ++i) std::snprintf(client.roomNames[i], kRoomNameSize, "Raum%i", i + 1);

  EnterIRoom();
  ASSERT_EQ(calls.list.size(), 20u);
  EXPECT_EQ(calls.list[0], "Raum1 (T)");
  EXPECT_EQ(calls.list[9], "Raum10 (T)");
  EXPECT_EQ(calls.list[10], "Raum11");
  client.SelectPlayerRow(4);
  EXPECT_EQ(client.selectedRoom.load(), 5);

  // The lobby lists the current room's players; a player who enters shows after the redraw.
  EnterILobby();
  // The room is set after the screen was entered, so the list has to be filled again for it.
  client.currentRoom.store(2);
  client.FillPlayerList();
  EXPECT_EQ(calls.list, std::vector<std::string>{"Hagen"});
  PlayerEnters enters{};
  enters.room = 2;
  std::snprintf(enters.name, sizeof enters.name, "Volker");
  enters.game = -1;
  enters.seat = -1;
  enters.slot = 5;
  serve(1, bytes_of(enters));
  // sync() makes sure the client has handled the message. The list still has one entry, because an
  // arriving player changes the table but not the list until a redraw.
  sync();
  EXPECT_EQ(calls.list.size(), 1u);
  client.RefreshScreen();
  EXPECT_EQ(calls.list, (std::vector<std::string>{"Hagen", "Volker"}));

  // A search result chosen asks for its profile and portrait.
  EnterIAlleSpieler();
  EXPECT_EQ(calls.focusedEdit, 7);
  std::snprintf(client.searchResults[0], kNameSize, "Etzel");
  client.searchCount = 1;
  // Entering the screens may already have sent requests, so the two expected ones are counted from
  // here.
  const size_t before = auth->messages().size();
  client.SelectPlayerRow(0);
  ASSERT_TRUE(auth->wait_messages(before + 2, kWaitMs));
  const auto m = auth->messages();
  EXPECT_EQ(m[before].type, 13);
  EXPECT_EQ(m[before + 1].type, 25);
  EXPECT_STREQ(reinterpret_cast<const char*>(m[before + 1].payload.data()), "Etzel");
  // With one result only row 0 exists, and a row beyond the count leaves the selection where it
  // was.
  client.SelectPlayerRow(1);  // beyond the results
  EXPECT_EQ(client.selectedSearchResult.load(), 0);
}

TEST_F(Screens, TheChatInputGoesOutOnEnterOnlyWhileItHasTheFocus) {
  ASSERT_TRUE(connect_client());
  {
    std::lock_guard hold(callsLock);
    calls.editText[2] = std::string(150, 'c');
    calls.focusedEdit = 1;
  }
  // Edit 1 has the focus, so this call must send nothing. The check for exactly one message
  // further down covers it.
  OnLobbyEnter();
  calls.focusedEdit = 2;
  OnLobbyEnter();
  ASSERT_TRUE(auth->wait_messages(1, kWaitMs));
  const auto m = auth->messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].type, 3);
  ASSERT_EQ(m[0].payload.size(), 103u);
  // The 150 characters typed are cut to 100.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m[0].payload.data())), std::string(100, 'c'));
  EXPECT_EQ(calls.edits[2], "");
}

TEST_F(Screens, APortraitIsKeptOnlyWhenItsStatedSizeArrived) {
  ASSERT_TRUE(connect_client());
  const Bytes jpegStart(100, 0xFF);
  // The block states 5000 bytes but brings 100, so the portrait is dropped. The same 100 bytes
  // with the right size are kept, although they are no complete picture: the size is what counts
  // at this point.
  serve(7, data_block(7, 5000, 0, 1, -1, jpegStart));
  sync();
  EXPECT_EQ(client.portrait, nullptr);
  serve(7, data_block(7, 100, 0, 1, -1, jpegStart));
  sync();
  EXPECT_NE(client.portrait, nullptr);
  EXPECT_EQ(client.portraitSize, 100);
}

TEST_F(Screens, TheNewGameScreenWithoutALevelHidesOkAndTheRealmButtonTurnsTheSlots) {
  write_registry_string("GH2_EIGENV_LEVELNAME", "");
  currentLevelFile[0] = '\0';
  EnterINeuesSpiel();
  // A value of 1 means hidden, as for the start button.
  EXPECT_EQ(calls.buttons[4], 1);
  EXPECT_EQ(calls.edits[1], "");
  EXPECT_EQ(client.newGamePlayers, 0);
  EXPECT_EQ(client.currentScreen.load(), NFS_NEW_GAME);
  client.newGameLevelPlayers = 3;
  for (int i = 0; i < 3; ++i) client.newGameSlots[i] = i;
  OnNeuesSpielR1();
  // One press moves each entry one place forward and the first to the end, so 0, 1, 2 becomes 1,
  // 2, 0.
  EXPECT_EQ(client.newGameSlots[0], 1);
  EXPECT_EQ(client.newGameSlots[1], 2);
  EXPECT_EQ(client.newGameSlots[2], 0);
  // Only as many entries as the level has players take part: 1, 2, 0 becomes 2, 1, 0, and the
  // third stays.
  client.newGameLevelPlayers = 2;
  OnNeuesSpielR1();
  EXPECT_EQ(client.newGameSlots[0], 2);
  EXPECT_EQ(client.newGameSlots[1], 1);
  EXPECT_EQ(client.newGameSlots[2], 0);
}

}  // namespace
}  // namespace forumtest
