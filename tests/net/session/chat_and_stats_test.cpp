// The chat log's limits, ageing and drawing; the traffic record; the level trailer copy of
// generated level files; the player list.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/init_globals.h"
#include "data/join_path.h"
#include "display/frame_present.h"
#include "net/chat_log.h"
#include "net/mp_level.h"
#include "net/player_list.h"
#include "net/traffic.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/reset.h"
#include "platform/gdi/reset.h"
#include "platform/sys/paths.h"
#include "platform/testing/text_recorder.h"
#include "platform/window/window_backend.h"
#include "session_fixture.h"
#include "view/debug_overlay_inputs.h"

namespace sessiontest {
namespace {

namespace gdi = plat::gdi;
namespace dd = plat::dd;

// Numbering starts at 0, so the first text still in the log tells how many lines have been
// dropped.
void add_lines(int n) {
  for (int i = 0; i < n; ++i) add_chat_line(-1, 0, ("line " + std::to_string(i)).c_str());
}

using ChatLog = SessionTest;

TEST_F(ChatLog, TheLogHoldsTwentyLinesInTheMenusAndFourInBattleDroppingTheOldest) {
  struct Case {
    PlayerState state;
    int lines;
  };
  for (const Case c : {Case{PS_MULTIPLAYER_MENU, 20}, Case{PS_PLAYING, 4}}) {
    SCOPED_TRACE(c.lines);
    clear_chat_log();
    gameSession.seatState[0].store(c.state);
    add_lines(c.lines);
    EXPECT_EQ(gameSession.chat.count, c.lines);
    EXPECT_STREQ(gameSession.chat.text[0], "line 0");
    add_chat_line(-1, 0, "one more");
    EXPECT_EQ(gameSession.chat.count, c.lines);
    EXPECT_STREQ(gameSession.chat.text[0], "line 1");
    EXPECT_STREQ(gameSession.chat.text[c.lines - 1], "one more");
  }
  // The battle case ran last, so 4 lines are left. The result is the count after the drop, and an
  // empty log gives 0 rather than a negative count.
  EXPECT_EQ(drop_oldest_chat_line(), 3);
  clear_chat_log();
  EXPECT_EQ(drop_oldest_chat_line(), 0);
}

TEST_F(ChatLog, ALineNamesItsSeatKeeps499CharactersAndRefreshesTheHistoryOutsideBusyStates) {
  std::snprintf(gameSession.seatName[2], kSeatTextSize, "%s", "Dritte");
  add_chat_line(2, 0xFF00, std::string(700, 'y').c_str());
  EXPECT_STREQ(gameSession.chat.sender[0], "Dritte");
  EXPECT_EQ(std::string(gameSession.chat.text[0]), std::string(499, 'y'));
  EXPECT_EQ(gameSession.chat.colour[0], 0xFF00);
  add_chat_line(7, 0, "from no seat");
  EXPECT_STREQ(gameSession.chat.sender[1], "GameCom");

  for (int state = 0; state < kPlayerStates; ++state) {
    links.editFields.clear();
    gameSession.seatState[0].store(static_cast<uint8_t>(state));
    add_chat_line(-1, 0, "x");
    const bool busy = state == 3 || state == 5 || state == 6 || state == 8;
    EXPECT_EQ(links.editFields, busy ? std::vector<int>{} : std::vector<int>{2}) << "state " << state;
  }
}

TEST_F(ChatLog, InANetworkGameThreeBattleLinesAreGoneALittleAfter45SecondsOfGameClock) {
  gameSession.seatState[0].store(PS_PLAYING);
  add_lines(3);
  age_chat_log(5000);  // outside a network game nothing ages
  EXPECT_EQ(gameSession.chat.count, 3);
  gameSession.multiplayerOn.store(1);
  int ticks = 0;
  // Ticks are hundredths of a second, so 4500 make 45 s. A line goes once its wait exceeds 1500
  // ticks, which in steps of 10 happens at 1510 at the earliest; two lines are gone at 4500, and
  // the third follows within the next 50.
  for (; ticks < 4500; ticks += 10) age_chat_log(10);
  EXPECT_EQ(gameSession.chat.count, 1);  // each step waits for more than 15 s
  for (; ticks < 4550; ticks += 10) age_chat_log(10);
  EXPECT_EQ(gameSession.chat.count, 0);
  // Even a long step leaves the age at 0, so time spent with an empty log is not charged to the
  // next line.
  age_chat_log(5000);
  EXPECT_EQ(gameSession.chat.ageTicks, 0);  // an empty log does not age
}

// A 16-bit surface with a device context whose text calls are recorded.
class DrawingTest : public SessionTest {
 protected:
  void SetUp() override {
    // The backend is chosen before the surface is made, and the recording is emptied last so that
    // setting up the device context and font leaves no calls in it.
    plat::set_window_backend(plat::headless_window_backend());
    gdi::text_record(true);
    dd::SurfaceDesc d;
    d.width = 800;
    d.height = 300;
    ASSERT_EQ(dd::create_surface(d, &surface), dd::DD_OK);
    dc = gdi::get_surface_dc(surface);
    ASSERT_NE(dc, nullptr);
    gdi::SelectObject(dc, gdi::create_font("Arial", -12));
    gdi::clear_text_calls();
  }
  void TearDown() override {
    gdi::release_dc(dc);
    gdi::text_record(false);
  }
  std::vector<gdi::TextCall> calls() const { return gdi::recorded_text_calls(); }

  gh2test::ResetState platform{plat::reset_gdi_state, plat::reset_ddraw_state};
  dd::Surface* surface = nullptr;
  gdi::HDC dc = nullptr;
};

TEST_F(DrawingTest, TheBattleChatDrawsEachSenderInBlueAndItsTextInTheLinesColourBesideIt) {
  std::snprintf(gameSession.seatName[1], kSeatTextSize, "%s", "Gast");
  add_chat_line(1, 255, "Angriff!");
  add_chat_line(-1, 0x00FF00, "Comp0 verloren");
  draw_battle_chat(dc);
  const auto c = calls();
  // There are two calls per line, sender then text, so c[0] and c[1] belong to the first line and
  // c[2] and c[3] to the second. Colours are in GDI order, 0x00BBGGRR: 0xFF0000 is blue and 255 is
  // red.
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].text, "Gast: ");
  EXPECT_EQ(c[0].colour, 0xFF0000u);
  EXPECT_EQ(c[0].rect.left, 10);
  EXPECT_EQ(c[1].text, "Angriff!");
  EXPECT_EQ(c[1].colour, 255u);
  EXPECT_GT(c[1].rect.left, 10);
  EXPECT_EQ(c[2].text, "GameCom: ");
  EXPECT_EQ(c[2].rect.top, 16);
  EXPECT_EQ(c[3].colour, 0x00FF00u);
  EXPECT_EQ(c[3].bkMode, gdi::TRANSPARENT);
}

TEST_F(DrawingTest, ThePlayerListNamesRealmsOnlyForKnownValuesAndMarksSharedOnes) {
  static const char* const names[kRealmNames] = {"", "Erstes", "Zweites", "Drittes", "Viertes"};
  for (int i = 0; i < kRealmNames; ++i) realmNames[i] = names[i];
  LevelInfo& info = gameSession.mpLevelTrailer.info;
  std::snprintf(info.name, sizeof info.name, "%s", "Furt");
  info.partySides[0] = 200;  // from another player's level: no name
  info.partySides[1] = 3;
  info.partyGold[1] = 1500;
  gameSession.playersExpected.store(3);
  gameSession.playersPresent.store(2);
  // The value is a slot index into the trailer's arrays: slot 1 has side 3, so both seats show
  // realmNames[3], "Drittes", and the gold in seat 1's row is partyGold[1], 1500.
  gameSession.seatRealm[0].store(1);
  gameSession.seatRealm[1].store(1);  // both on slot 1
  gameSession.seatState[1].store(PS_BUYING_DONE);
  draw_mp_player_list(dc, plat::RECT{0, 0, 800, 200});
  // The table is global, so it is cleared straight after drawing, before the ASSERT below could
  // leave the test.
  for (int i = 0; i < kRealmNames; ++i) realmNames[i] = nullptr;

  std::vector<gdi::TextCall> c = calls();
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(c[0].text, "Furt f\xFCr 3 Spieler");
  // A missing text is reported and answered with an empty call, so the remaining checks still run.
  // Rows are 18 pixels apart: seat 0 at 50, seat 1 at 68, seat 2 at 86.
  auto find = [&](const std::string& text, int top) {
    for (const auto& call : c)
      if (call.text == text && call.rect.top == top) return call;
    ADD_FAILURE() << text << " at " << top;
    return gdi::TextCall{};
  };
  EXPECT_EQ(find("Drittes", 50).colour, 255u);  // taken twice: red
  EXPECT_EQ(find("1500", 68).rect.left, 320);
  EXPECT_EQ(find("Fertig", 68).colour, 65280u);
  EXPECT_EQ(find("-", 86).rect.left, 0);  // the third seat is not there
  for (const auto& call : c) EXPECT_NE(call.text, "(null)");
}

using MpLevelTrailer = SessionTest;

using AllyButtons = SessionTest;

TEST_F(AllyButtons, OwnSettingsShowOneButtonPerAllyRealmOfTheOwnSlotAndHideTheRest) {
  // to_array copies the pointers, and the last statement puts them back; the checks in between are
  // EXPECTs, so a failed one does not skip that.
  const auto names = std::to_array(realmNames);
  realmNames[3] = "Zwerge";
  realmNames[5] = "Orks";
  struct Case {
    const char* what;
    uint8_t custom;
    int ownPlayer;
    std::map<int, std::string> shown;  // button -> realm name
  };
  const Case cases[] = {
      {"without own settings", 0, 1, {}},
      {"without an own seat", 1, -1, {}},
      {"the own slot's allies in order", 1, 1, {{4, "Zwerge"}, {5, "Orks"}}},
  };
  for (const Case& c : cases) {
    links = {};
    GameSettings& g = gameSession.settings;
    g.custom = c.custom;
    for (auto& slot : g.allyRealms)
      for (auto& realm : slot) realm = -1;
    // Own player 1 sits on slot 2, so allyRealms[2] counts. Its first entries are 3, -1 and 5; the
    // gap uses up no button, so button 4 shows "Zwerge" and button 5 "Orks".
    g.allyRealms[2][0] = 3;
    g.allyRealms[2][2] = 5;
    g.allyRealms[0][0] = 7;  // another slot's ally
    gameSession.ownPlayer.store(c.ownPlayer);
    gameSession.seatRealm[1].store(2);
    fill_mp_ally_buttons();
    for (int button = 4; button <= 9; ++button) {
      const auto shown = c.shown.find(button);
      EXPECT_EQ(links.buttonValues[button], shown == c.shown.end() ? 1 : 0) << c.what << ", button " << button;
      if (shown != c.shown.end()) {
        EXPECT_EQ(links.buttonTexts[button], shown->second) << c.what;
      }
    }
  }
  std::copy(names.begin(), names.end(), realmNames);
}

TEST_F(MpLevelTrailer, GeneratedLevelsGiveTheirSlotsOrZeroWhenTheyAreNoLevel) {
  std::snprintf(saveDir, sizeof saveDir, "%s", "c:\\gh2save");
  // The braces give the sides of the slots: three nonzero sides count as 3 slots, while {1, 4, 0}
  // gives 2 in the next test. The file written with false is refused although its size is the
  // same.
  write_level("drei.gh2", kLevelTrailerBytes + 500, {1, 4, 3}, true);
  write_level("ohne.gh2", kLevelTrailerBytes + 500, {1, 4, 0}, false);
  // One byte less than a trailer is refused; the next test's file of exactly the trailer's size is
  // accepted.
  write_level("kurz.gh2", kLevelTrailerBytes - 1, {1, 4, 0}, true);
  LevelTrailer out{};
  EXPECT_EQ(read_mp_level_trailer("drei.gh2", &out), 3);
  EXPECT_STREQ(out.info.name, "Generiert");
  EXPECT_EQ(read_mp_level_trailer("ohne.gh2", &out), 0);
  EXPECT_STREQ(out.info.name, "Generiert");  // the copy stays as read
  EXPECT_EQ(read_mp_level_trailer("kurz.gh2", &out), 0);
  EXPECT_EQ(read_mp_level_trailer("fehlt.gh2", &out), 0);
}

TEST_F(MpLevelTrailer, OwnSettingsReplaceTheUsedSlotsOnlyAndTheWeather) {
  std::snprintf(saveDir, sizeof saveDir, "%s", "c:\\gh2save");
  write_level("zwei.gh2", kLevelTrailerBytes, {1, 4, 0}, true);
  GameSettings& g = gameSession.settings;
  g.custom = 1;
  // The file's third side is 0, so two slots are in use and index 2 of these settings must have no
  // effect: 7, 1 and 0xA2 are not taken over.
  g.realm[0] = 5, g.realm[1] = 6, g.realm[2] = 7;
  g.gold[0] = -2, g.gold[1] = 9000, g.gold[2] = 1;
  g.unitClasses[0] = 0xA0, g.unitClasses[1] = 0xA1, g.unitClasses[2] = 0xA2;
  g.fog = 2, g.weather = 1, g.windStrength = 3, g.startTime = 1430;
  LevelTrailer out{};
  ASSERT_EQ(read_mp_level_trailer("zwei.gh2", &out), 2);
  EXPECT_EQ(out.info.partySides[0], 5);
  EXPECT_EQ(out.info.partySides[1], 6);
  EXPECT_EQ(out.info.partySides[2], 0);  // slot 2 as the file has it
  EXPECT_EQ(out.info.partyGold[0], -2);  // widened with sign
  EXPECT_EQ(out.info.partyGold[2], 300);
  EXPECT_EQ(out.info.settings[9 + 1], 0xA1);
  EXPECT_EQ(out.info.settings[9 + 2], 0x12);
  EXPECT_EQ(out.info.settings[0], 2);
  EXPECT_EQ(out.info.settings[2], 1);
  EXPECT_EQ(out.info.settings[4], 3);
  EXPECT_EQ(load_le<uint16_t>(out.info.settings + 7), 1430);
  // These 16-bit values fill bytes 12 to 53, right behind the unit classes in bytes 9 to 11, so a
  // write running past the classes would show here.
  for (int i = 0; i < 21; ++i) EXPECT_EQ(load_le<int16_t>(out.info.settings + 12 + 2 * i), 750) << i;
}

TEST(TrafficRecord, ARunOfOneTypeSharesAnEntryAndAnotherTypePushesTheOldestOut) {
  gh2test::ResetState state{reset_net_state};
  // Eleven types go into ten entries, the newest last: type 0 falls out, type 1 moves to index 0
  // and type 10 stands at index 9. Recording 10 again raises its repeat count to 2 instead of
  // pushing type 1 out.
  for (int type = 0; type < 11; ++type) record_message_type(false, type);
  record_message_type(false, 10);
  EXPECT_EQ(gameSession.received.types[0], 1);
  EXPECT_EQ(gameSession.received.types[9], 10);
  EXPECT_EQ(gameSession.received.repeats[9], 2);
  EXPECT_EQ(gameSession.sent.types[9], -1);
}

TEST(TrafficRecord, BytesGoIntoTheGraphOnlyWhileTheOverlayIsOn) {
  gh2test::ResetState state{reset_net_state};
  count_bytes_received(400);
  EXPECT_EQ(gameSession.traffic.receivedHistory[kTrafficSamples - 1], 0);
  renderOptions.fetch_or(RO_DEBUG_OVERLAY);
  // With the overlay on, 401 bytes put 100 into the newest sample, a quarter rounded down. The 400
  // counted before the flag was set are in the total of 801 but not in the graph.
  count_bytes_received(401);
  // The flag is global, so it is cleared again before the checks; taking the complement as
  // uint32_t keeps the other options' bits.
  renderOptions.fetch_and(~uint32_t{RO_DEBUG_OVERLAY});
  EXPECT_EQ(gameSession.traffic.receivedHistory[kTrafficSamples - 1], 100);
  EXPECT_EQ(gameSession.traffic.bytesReceived, 801);
}

TEST(TrafficRecord, TheDebugOverlayReadsTheSessionsCountersAndRecord) {
  gh2test::ResetState state{reset_net_state};
  gameSession.traffic.startSecond = 7;
  count_bytes_sent(120);
  // The last index holds the newest entry, so a single message lands at 9 with a repeat count of
  // 1, and the unused index 0 still reads -1.
  record_message_type(true, 44);
  record_message_type(false, 3);
  TrafficStats stats{};
  fill_traffic_stats(&stats);
  EXPECT_EQ(stats.bytesSent, 120);
  EXPECT_EQ(stats.startSecond, 7);
  EXPECT_EQ(stats.sent.type[9], 44);
  EXPECT_EQ(stats.sent.repeats[9], 1);
  EXPECT_EQ(stats.sent.type[0], -1);
  EXPECT_EQ(stats.received.type[9], 3);
}

}  // namespace
}  // namespace sessiontest
