// What the receiver does with the setup's seat messages, the unit exchange, the start, the network
// pause and the end of a game.
#include <atomic>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "data/hooks.h"
#include "net/chat_log.h"
#include "net/gamecom_receive.h"
#include "net/message_payloads.h"
#include "platform/sys/clock.h"
#include "session_fixture.h"

namespace sessiontest {
namespace setup_receive_test {
namespace {

using T = GameComMessageType;

// Calls the receiver directly on the test's thread, as if the record had come in on that
// connection. Its effects can therefore be checked as soon as the call returns, while answers sent
// to a joiner still have to be waited for with received.
template <class Record>
void deliver(T type, int32_t connection, const Record& record) {
  gamecom_receive(static_cast<uint16_t>(type), connection, reinterpret_cast<const uint8_t*>(&record), sizeof record);
}

// The army camp's roster table as the fakes of its hooks keep it.
struct Roster {
  int32_t flag = 0;
  std::vector<uint32_t> entries;
  int sets = 0;
};
Roster roster;

// Fills all 300 troop entries whatever count says, so entry k is first + k and a test may claim a
// count far larger than the record can hold.
msg::BoughtUnits bought(int32_t count, uint32_t first) {
  msg::BoughtUnits m{};
  m.hasUnits = 1;
  m.count = count;
  for (int k = 0; k < 300; ++k) m.troops[k] = static_cast<int32_t>(first + k);
  return m;
}

// Replaces the army hooks with fakes over the global roster. The net hook overwrites the whole
// table and counts its calls in sets, so a test can tell a list that was never stored from one
// that was stored unchanged. The data hooks have their own reset member here because the base
// fixture does not set them.
class UnitExchange : public SessionTest {
 protected:
  UnitExchange() {
    roster = {};
    dataHooks.ownArmyCount = [] { return static_cast<int>(roster.entries.size()); };
    dataHooks.ownArmyEntry = [](int k) { return roster.entries.at(k); };
    netHooks.setOwnArmy = [](int32_t flag, int32_t count, const uint32_t* entries) {
      roster.flag = flag;
      roster.entries.assign(entries, entries + count);
      ++roster.sets;
    };
  }
  gh2test::ResetState data{reset_data_hooks};
};

// The own two entries and the first list's three make five, which leaves room for 295 of the
// second list. Its first troop, 500, therefore lands at index 5, and the claimed count of 100000
// must be cut both to the 300 entries of the record and to the free room.
TEST_F(UnitExchange, TheHostMergesTheListsToAtMost300AndCompletes) {
  host_with_joiners(2);
  gameSession.seatState[0].store(PS_BUYING_DONE);
  gameSession.battleMessagesOff.store(1);
  // One list is awaited from each joiner. The first delivery brings this to one, so nothing may
  // complete until the second.
  gameSession.unitListsPending.store(2);
  roster.entries = {7, 8};
  deliver(T::GEKAUFTE_EINHEITEN, 0, bought(3, 100));
  EXPECT_EQ(roster.entries, (std::vector<uint32_t>{7, 8, 100, 101, 102}));
  EXPECT_EQ(gameSession.battleMessagesOff.load(), 1);  // one list still awaited
  deliver(T::GEKAUFTE_EINHEITEN, 1, bought(100000, 500));
  ASSERT_EQ(roster.entries.size(), 300u);
  EXPECT_EQ(roster.entries[5], 500u);
  EXPECT_EQ(roster.flag, 1);

  // Completion sends the merged army before the new state, so a joiner holds all units by the time
  // it hears that the host is loading.
  const auto got = received(0, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].type, message_type_value(T::GEKAUFTE_EINHEITEN));
  EXPECT_EQ(as<msg::BoughtUnits>(got[0]).count, 300);
  EXPECT_EQ(got[1].type, message_type_value(T::NEW_STATUS));
  EXPECT_EQ(as<msg::SeatByte>(got[1]).value, PS_LOADING);
}

// Runs the joiner's side over the fixture's hosting transport: the role, the own seat and the
// connection table are switched so that connection 0 leads to the host in seat 0. The scripted
// peer then plays the host and receives what seat 1 sends.
TEST_F(UnitExchange, CompletingReleasesTheWaitingScreenAndLetsBattleMessagesFlow) {
  host_with_joiners(1);
  gameSession.isHost.store(0);
  gameSession.ownPlayer.store(1);
  gameSession.connectionSeat[0] = 0;
  gameSession.seatState[0].store(PS_BUYING_DONE);
  gameSession.seatState[1].store(PS_BUYING_DONE);
  gameSession.battleMessagesOff.store(1);
  // An abort flag and an open dialog are left over on purpose, because completing has to clear
  // both as well as wake the menu through inputEvent.
  gameSession.setupAborted.store(1);
  std::snprintf(gameSession.mpLevelName, sizeof gameSession.mpLevelName, "%s", "wiese.gh2");
  uiFlags.fetch_or(UF_MODAL_DIALOG);
  inputEvent.store(0);
  msg::BoughtUnits list = bought(2, 40);
  list.hasUnits = 1;
  deliver(T::GEKAUFTE_EINHEITEN, 0, list);
  // The roster was empty, so it now holds exactly the host's list. A joiner takes the merged army
  // and sends only its new state back, not another list.
  EXPECT_EQ(roster.entries, (std::vector<uint32_t>{40, 41}));
  EXPECT_EQ(gameSession.seatState[1].load(), PS_LOADING);
  EXPECT_EQ(gameSession.battleMessagesOff.load(), 0);
  EXPECT_EQ(gameSession.setupAborted.load(), 0);
  EXPECT_EQ(uiFlags.load() & UF_MODAL_DIALOG, 0u);
  EXPECT_EQ(inputEvent.load(), 1);
  const auto got = received(0, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, message_type_value(T::NEW_STATUS));
  EXPECT_EQ(as<msg::SeatByte>(got[0]).seat, 1);
  EXPECT_EQ(as<msg::SeatByte>(got[0]).value, PS_LOADING);
}

// The message must leave no trace: the roster is not written and the pending count stays at one.
// Counting a dropped list would let the exchange complete without its units.
TEST_F(UnitExchange, AListBeforeTheOwnStateIsFourIsDropped) {
  host_with_joiners(1);
  gameSession.seatState[0].store(PS_BUYING);
  gameSession.unitListsPending.store(1);
  deliver(T::GEKAUFTE_EINHEITEN, 0, bought(3, 1));
  EXPECT_EQ(roster.sets, 0);
  EXPECT_EQ(gameSession.unitListsPending.load(), 1);
}

// Asks twice, once while seat 1 is still buying and once after it is done. The answer carries the
// count and the roster in order, so the third troop is 5.
TEST_F(UnitExchange, AJoinerSendsItsOwnListWhenTheHostAsksAfterBuying) {
  host_with_joiners(1);
  gameSession.isHost.store(0);
  gameSession.ownPlayer.store(1);
  gameSession.connectionSeat[0] = 0;
  gameSession.seatState[0].store(PS_BUYING_DONE);
  roster.entries = {3, 4, 5};
  gameSession.seatState[1].store(PS_BUYING);
  deliver(T::BRAUCHE_EINHEITEN, 0, msg::OneByte{});  // still buying: nothing
  gameSession.seatState[1].store(PS_BUYING_DONE);
  deliver(T::BRAUCHE_EINHEITEN, 0, msg::OneByte{});
  const auto got = received(0, 1);
  ASSERT_EQ(got.size(), 1u);
  const auto list = as<msg::BoughtUnits>(got[0]);
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.hasUnits, 1);
  EXPECT_EQ(list.troops[2], 5);
}

// A joiner in seat 1 whose host is scripted joiner 0 of the fixture.
class JoinerSession : public SessionTest {
 protected:
  // Switches the seats after the connection is up, since host_with_joiners sets the host's values
  // itself. Both seats are put in the deployed state, from which a start message can begin the
  // battle; tests of the setup phase set the own state back afterwards.
  void seat_one() {
    host_with_joiners(1);
    gameSession.isHost.store(0);
    gameSession.ownPlayer.store(1);
    gameSession.connectionSeat[0] = 0;
    gameSession.connectionSeat[1] = 2;
    gameSession.seatState[0].store(PS_DEPLOYED);
    gameSession.seatState[1].store(PS_DEPLOYED);
  }
};

// Sends the same message twice and changes only battleMessagesOff between them, so that flag alone
// decides whether the battle starts.
TEST_F(JoinerSession, StartGameIsIgnoredWhileBattleMessagesAreOffAndStartsTheBattleOtherwise) {
  seat_one();
  gameSession.mpLevelTrailer.info.partySides[0] = 4;
  gameSession.mpLevelTrailer.info.partySides[2] = 3;
  // The seats are crossed with the level's slots: seat 0 holds slot 2 with realm 3, and seat 1
  // holds slot 0 with realm 4. playerRealm must come out as 4, 3, which shows that it is not
  // filled in plain seat order.
  gameSession.seatRealm[0].store(2);
  gameSession.seatRealm[1].store(0);
  gameSession.battleMessagesOff.store(1);
  deliver(T::START_GAME, 0, msg::OneByte{});
  EXPECT_EQ(gameSession.seatState[1].load(), PS_DEPLOYED);
  gameSession.battleMessagesOff.store(0);
  inputEvent.store(0);
  deliver(T::START_GAME, 0, msg::OneByte{});
  EXPECT_EQ(gameSession.seatState[1].load(), PS_PLAYING);
  EXPECT_EQ(playerRealm[0], 4);
  EXPECT_EQ(playerRealm[1], 3);
  EXPECT_EQ(inputEvent.load(), 1);
}

// Feeds raw payloads, so lengths and values that no record type would produce can be tried. The
// first byte is the seat; a status or realm message has one value byte after it, and a chat line
// has its text from the fifth byte on, closed by a zero.
TEST_F(JoinerSession, SeatMessagesOutsideTheSeatsAreRefusedAndALeavingSeatOutsideIsALostConnection) {
  seat_one();
  struct Case {
    const char* what;
    T type;
    std::vector<uint8_t> payload;
    bool refused;
  };
  const Case cases[] = {
      {"NEW_STATUS for seat 3", T::NEW_STATUS, {3, 4}, true},
      {"NEW_STATUS with state 9", T::NEW_STATUS, {2, 9}, true},
      {"NEW_REICH for slot 3", T::NEW_REICH, {2, 3}, true},
      {"CHAT_LINE without its zero", T::CHAT_LINE, {0, 0, 0, 0, 'a', 'b'}, true},
      {"CHAT_LINE of four bytes", T::CHAT_LINE, {0, 0, 0, 0}, true},
      {"CHAT_LINE from seat 5", T::CHAT_LINE, {5, 0, 0, 0, 'a', 0}, true},
      {"NEW_STATUS of 3 bytes", T::NEW_STATUS, {2, 4, 0}, true},
      {"NEW_REICH for seat 2", T::NEW_REICH, {2, 1}, false},
      {"CHAT_LINE of an empty text", T::CHAT_LINE, {2, 0, 0, 0, 0}, false},
      {"BIN_WEG for seat 7", T::BIN_WEG, {7, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    // The counter keeps growing over the table, so each case is judged by its difference.
    const int before = refused_message_count(0);
    gamecom_receive(static_cast<uint16_t>(c.type), 0, c.payload.data(), static_cast<uint32_t>(c.payload.size()));
    EXPECT_EQ(refused_message_count(0) - before, c.refused ? 1 : 0) << c.what;
  }
  // The end state comes from the accepted cases alone: slot 1 for seat 2 and one chat line with an
  // empty text. The refused states left seat 2 empty, and the leaving seat 7 was not stored as a
  // leaving player but turned battle messages off.
  EXPECT_EQ(gameSession.seatRealm[2].load(), 1);
  EXPECT_EQ(gameSession.seatState[2].load(), PS_EMPTY);
  EXPECT_EQ(gameSession.chat.count, 1);
  EXPECT_EQ(gameSession.leavingPlayer.load(), -1);
  EXPECT_EQ(gameSession.battleMessagesOff.load(), 1);
}

TEST_F(JoinerSession, SpielBeendetKeepsTheResultAndReportsTheEndOfALobbyGame) {
  seat_one();
  gameSession.lobbyGame.store(1);
  msg::GameResult result{};
  // Marks a byte deep inside the record, so a copy that stops early would be noticed.
  result.bytes[1797] = 2;
  deliver(T::SPIEL_BEENDET, 0, result);
  EXPECT_EQ(gameSession.mpGameResult[1797], 2);
  EXPECT_EQ(gameSession.battleMessagesOff.load(), 1) << "the host's stream was the only one";
  EXPECT_EQ(links.results, std::vector<int>{1});
  const auto told = received(0, 1);  // this seat's changes end here
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].type, message_type_value(T::SPIEL_ENDE_GEHOERT));
  EXPECT_EQ(as<msg::EndHeard>(told[0]).seat, 1);
}

// The own seat goes back to the multiplayer menu state first, because this is the setup's answer
// to the message and not that of a running battle.
TEST_F(JoinerSession, BinWegMenuInTheSetupLeavesForTheMultiplayerMenu) {
  seat_one();
  gameSession.seatState[1].store(PS_MULTIPLAYER_MENU);
  inputEvent.store(0);
  deliver(T::BIN_WEG_MENU, 0, msg::OneByte{});
  EXPECT_EQ(links.nextMenus, std::vector<std::string>{"MULTI"});
  EXPECT_EQ(inputEvent.load(), -11);
}

// The pause request is answered by a second thread that must take the world lock before it sets
// its acknowledgement. If the receiver held that lock while it waited, neither side could go on
// until the wait gave up, and the time limit below would be passed.
TEST_F(JoinerSession, DoTogglePauseCompletesWhileTheControlThreadTakesTheWorldLockToAcknowledge) {
  // Real time here: on the fake clock every poll of the wait moves it a millisecond, so a control
  // thread that the system schedules late would look like a wait of seconds.
  plat::set_clock(&plat::real_clock());
  seat_one();
  gameSession.battleMessagesOff.store(0);
  std::atomic<bool> stop{false};
  // The stop flag lets this thread leave its loop even when no pause request ever comes, so the
  // join below cannot hang.
  std::thread control([&] {
    while (!stop.load() && !(controlFlags.load() & CF_PAUSE_REQUEST)) std::this_thread::yield();
    WorldLockGuard lock(worldLock);
    plat::flags_set(controlFlags, CONTROL_THREAD_ACK);
  });
  const int64_t start = plat::QueryPerformanceCounter();
  msg::TogglePause on{};
  on.seat = 1;
  on.on = 1;
  deliver(T::DO_TOGGLE_PAUSE, 0, on);
  const int64_t waited = plat::QueryPerformanceCounter() - start;
  stop.store(true);
  control.join();
  // The frequency is ticks per second, so the limit is three seconds.
  EXPECT_LT(waited, 3 * plat::QueryPerformanceFrequency());
  EXPECT_EQ(gameSession.networkPaused.load(), 1);
  EXPECT_EQ(gameSession.pausingPlayer.load(), 1);
  EXPECT_EQ(controlFlags.load() & (CF_PAUSE_REQUEST | CF_PLAYER_PAUSE), CF_PAUSE_REQUEST | CF_PLAYER_PAUSE);
  // The control thread has ended by now, so resuming has to clear both flags without a fresh
  // acknowledgement.
  on.on = 0;
  deliver(T::DO_TOGGLE_PAUSE, 0, on);
  EXPECT_EQ(controlFlags.load() & (CF_PAUSE_REQUEST | CF_PLAYER_PAUSE), 0u);
  // The fixture's fake clock goes back in for the teardown.
  plat::set_clock(&clock.clock());
}

using HostSession = SessionTest;

// Connection 0 speaks for seat 1 and connection 1 for seat 2. A resume from the wrong player is
// ignored without being counted, while a message naming a seat other than its sender's counts as
// refused.
TEST_F(HostSession, PausesForAJoinerAndOnlyThatJoinerResumes) {
  host_with_joiners(2);
  gameSession.connectionSeat[0] = 1;
  gameSession.connectionSeat[1] = 2;
  // No control thread runs here, so its acknowledgement is set beforehand and the pause need not
  // wait for one.
  controlFlags.fetch_or(CONTROL_THREAD_ACK);
  msg::TogglePause ask{};
  ask.seat = 1;
  ask.on = 1;
  deliver(T::WILL_TOGGLE_PAUSE, 0, ask);
  EXPECT_EQ(gameSession.pausingPlayer.load(), 1);
  ask.seat = 2;
  ask.on = 0;
  deliver(T::WILL_TOGGLE_PAUSE, 1, ask);  // not the pauser
  EXPECT_EQ(gameSession.networkPaused.load(), 1);
  ask.seat = 2;
  deliver(T::WILL_TOGGLE_PAUSE, 0, ask);  // a seat that is not the sender's
  EXPECT_EQ(refused_message_count(0), 1);
  ask.seat = 1;
  deliver(T::WILL_TOGGLE_PAUSE, 0, ask);
  EXPECT_EQ(gameSession.networkPaused.load(), 0);
  // Joiner 1 hears only the pause and the valid resume. A forwarded copy of either wrong request
  // would take the second place or carry seat 2.
  const auto got = received(1, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(as<msg::TogglePause>(got[0]).on, 1);
  EXPECT_EQ(as<msg::TogglePause>(got[1]).on, 0);
  EXPECT_EQ(as<msg::TogglePause>(got[1]).seat, 1);
}

}  // namespace
}  // namespace setup_receive_test
}  // namespace sessiontest
