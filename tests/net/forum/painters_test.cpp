// The lobby's painters on the headless display with a generated menu archive whose emblems are
// blocks of one colour each: the games list's rows, the ranking, a player's history, the chat.
#include <cstring>

#include "callback_fixture.h"
#include "core/init_globals.h"
#include "net/netforum_client.h"
#include "net/reset.h"

namespace {

using callbacktest::CallbackTest;
using plat::gdi::TextCall;

// A COLORREF of 0 is black, so these two values can be compared directly with the colour recorded
// for a text.
constexpr plat::gdi::COLORREF kRed = plat::gdi::RGB(255, 0, 0), kBlack = 0;

// The fixture paints through the shared client and reads back two things: the recorded text calls,
// found by their exact left and top, and the back buffer, where one pixel of an emblem tells which
// picture it is.
class ForumPainters : public CallbackTest {
 protected:
  // The base fixture is set up first and the net state is cleared before the client's fields are
  // filled, because a later reset would wipe them. Realms 12 and 15 get no name here, which the
  // tests use for the nameless case.
  void SetUp() override {
    CallbackTest::SetUp();
    reset_net_state();
    saved = realmNames[1];
    realmNames[1] = "Imperium";
    realmNames[3] = "Zwerge";
    realmNames[4] = "Orks";
    realmNames[9] = "Isthak";
    std::snprintf(client.userName, sizeof client.userName, "Hagen");
    // seat() puts its players into room 2 and the chat test writes to chat[2], so both show only
    // while this is the current room.
    client.currentRoom.store(2);
  }
  // Realm 1 gets back the name it had before the test, while 3, 4 and 9 end as null.
  void TearDown() override {
    realmNames[1] = realmNames[3] = realmNames[4] = realmNames[9] = nullptr;
    realmNames[1] = saved;
    reset_net_state();
    CallbackTest::TearDown();
  }
  // A player of the current room on a seat of a game.
  void seat(int slot, const char* name, int game, int seat) {
    forum::NetPlayer& p = client.players[2][slot];
    std::snprintf(p.name, sizeof p.name, "%s", name);
    p.room = 2;
    p.game = static_cast<int16_t>(game);
    p.seat = static_cast<int16_t>(seat);
    // Players are written straight into the table here, so the room's index has to be rebuilt
    // before a painter can find them.
    client.RebuildRoomIndex();
  }
  // The painter's texts; the emblems go into the back buffer.
  template <class Paint>
  std::vector<TextCall> paint(Paint paint) {
    // Clearing the screen and the recorded calls first makes the result belong to this one
    // painter. The target stays locked while the device context is in use, and the context is
    // released before the unlock.
    clear_screen(callbacktest::kCleared);
    plat::gdi::clear_text_calls();
    lock_target();
    plat::gdi::HDC dc = nullptr;
    EXPECT_EQ(dxDispDev->getSurfaceDC(dxDispDev->getBackBuffer(), &dc), 0);
    paint(dc);
    dxDispDev->releaseSurfaceDC(dxDispDev->getBackBuffer(), dc);
    unlock_target();
    return screentest::drawn_texts();
  }
  // Both coordinates must match exactly, and the first match wins. The pointer leads into the
  // given vector and is good only as long as that vector lives.
  static const TextCall* at(const std::vector<TextCall>& calls, int x, int y) {
    for (const auto& c : calls)
      if (c.rect.left == x && c.rect.top == y) return &c;
    return nullptr;
  }
  static std::string text_at(const std::vector<TextCall>& calls, int x, int y) {
    const TextCall* c = at(calls, x, y);
    return c ? c->text : "<none>";
  }

  CNetForumClient& client = netForumClient;
  const char* saved = nullptr;
};

// Rows count from 0 and games from 1, so row 4 paints games[5]. Its seats lie 24 pixels apart,
// which puts their player texts at y + 7, y + 31 and y + 55.
TEST_F(ForumPainters, AGameRowShowsEachSeatsEmblemRealmAndPlayerOrHierKlicken) {
  constexpr int x = 100, y = 200;
  struct Case {
    uint8_t realms[3];
    int emblems[3];
    const char* names[3];
  };
  // Realms 9, 12 and 15 share the emblem 7126. A named realm shows its first three letters, and a
  // realm without a name shows no text at all.
  const Case cases[] = {
      {{1, 3, 4}, {7123, 7124, 7125}, {"Imp", "Zwe", "Ork"}},
      {{9, 15, 12}, {7126, 7126, 7126}, {"Ist", "<none>", "<none>"}},
  };
  seat(0, "Hagen", 5, 1);
  seat(1, "Volker", 5, 3);
  for (const Case& c : cases) {
    {
      forum::NetGame& g = client.games[5];
      g.players = 3;
      std::snprintf(g.levelName, sizeof g.levelName, "Drachenfels.gh2");
      // The realm sits in the upper four bits and the seat's index in the lower ones: realm 3 on
      // index 1 gives 0x31.
      for (int s = 0; s < 3; ++s) g.seatBytes[s] = static_cast<uint8_t>(c.realms[s] << 4 | s);
    }
    const auto calls = paint([&](plat::gdi::HDC dc) { client.PaintGameList(dc, x, y, 4); });
    EXPECT_EQ(text_at(calls, x, y + 8), "Offen");
    EXPECT_EQ(text_at(calls, x, y + 27), "Drachenfels.gh2");
    EXPECT_EQ(text_at(calls, x, y + 46), "3 Spieler");
    for (int s = 0; s < 3; ++s) {
      // The sample is taken two pixels inside the emblem's corner, which is enough because each
      // emblem is a single colour.
      EXPECT_EQ(picture_at(x + 145 + 2, y + 6 + 24 * s + 2), c.emblems[s]) << s;
      EXPECT_EQ(text_at(calls, x + 170, y + 7 + 24 * s), c.names[s]) << s;
    }
    EXPECT_EQ(text_at(calls, x + 220, y + 7), "Hagen");
    EXPECT_EQ(text_at(calls, x + 220, y + 31), "Hier klicken");
    EXPECT_EQ(text_at(calls, x + 220, y + 55), "Volker");
  }

  // A running battle, a game of two, and a free game.
  client.gameRunning[4] = 1;
  // Volker still sits on seat 3, but with two players in the game that seat gets neither text nor
  // emblem.
  client.games[5].players = 2;
  auto calls = paint([&](plat::gdi::HDC dc) { client.PaintGameList(dc, x, y, 4); });
  EXPECT_EQ(text_at(calls, x, y + 8), "Schlacht l\xE4uft");
  EXPECT_EQ(at(calls, x + 220, y + 55), nullptr);
  EXPECT_EQ(picture_at(x + 147, y + 56), 0);
  calls = paint([&](plat::gdi::HDC dc) { client.PaintGameList(dc, x, y, 6); });
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(text_at(calls, x, y + 9), "7 Leer");
  // The list has rows 0 to 49, so row 50 must draw nothing.
  calls = paint([&](plat::gdi::HDC dc) { client.PaintGameList(dc, x, y, 50); });
  EXPECT_TRUE(calls.empty());
}

TEST_F(ForumPainters, TheRankingNumbersTheRowsAroundTheOwnRankAndMarksItRed) {
  // The corner is not at the origin, so a position that ignored the rectangle would be noticed.
  const plat::RECT r{10, 20, 600, 700};
  for (int i = 0; i < 10; ++i) {
    std::snprintf(client.ranking.topNames[i], forum::kNameSize, "Top%i", i);
    client.ranking.topPoints[i] = 1000 - i;
    std::snprintf(client.ranking.nearNames[i], forum::kNameSize, "Near%i", i);
    client.ranking.nearPoints[i] = 500 - i;
  }
  // An empty name turns both columns of its row into a dash, although nearPoints[9] holds 491.
  client.ranking.nearNames[9][0] = '\0';
  struct Case {
    int ownRank, firstNumber, redRow;
  };
  // The second list starts five ranks above the own one, but not before 1. Rank 8 gives 8 - 5 = 3
  // as the first number and row 5 as the red one; rank 3 starts at 1 and has row 2 in red.
  for (const Case c : {Case{8, 3, 5}, Case{3, 1, 2}}) {
    SCOPED_TRACE(c.ownRank);
    client.ranking.ownRank = c.ownRank;
    const auto calls = paint([&](plat::gdi::HDC dc) { client.PaintRanking(dc, r); });
    ASSERT_NE(screentest::drawn_texts().size(), 0u);
    EXPECT_TRUE(drawn(calls, "Top Ten"));
    EXPECT_TRUE(drawn(calls, "Hagens Rang"));
    const TextCall* first = at(calls, r.left + 20, r.top + 35);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "1.");
    EXPECT_EQ(first->colour, kRed);
    EXPECT_EQ(at(calls, r.left + 20, r.top + 55)->colour, kBlack);
    for (int i = 0; i < 10; ++i) {
      const TextCall* number = at(calls, r.left + 20, r.top + 285 + 20 * i);
      ASSERT_NE(number, nullptr);
      EXPECT_EQ(number->text, std::to_string(c.firstNumber + i) + ".");
      EXPECT_EQ(number->colour, i == c.redRow ? kRed : kBlack) << i;
    }
    EXPECT_EQ(text_at(calls, r.left + 90, r.top + 285), "Near0");
    EXPECT_EQ(text_at(calls, r.left + 350, r.top + 285), "500");
    EXPECT_EQ(text_at(calls, r.left + 90, r.top + 285 + 180), "-");
    EXPECT_EQ(text_at(calls, r.left + 350, r.top + 285 + 180), "-");
  }
}

TEST_F(ForumPainters, AHistoryRowShowsPlayersWithRealmsWinnersInRedAndItsTime) {
  const plat::RECT r{0, 100, 1000, 500};
  // Names and realms are indexed by player first and by battle second, so playerNames[1][0] is the
  // second player of the first battle.
  forum::NormalHistory h{};
  std::snprintf(h.names[0], sizeof h.names[0], "Schlacht am Rhein");
  h.times[0].day = 1;
  h.times[0].month = 2;
  h.times[0].year = 2004;
  h.times[0].hour = 9;
  h.times[0].minute = 5;
  std::snprintf(h.playerNames[0][0], forum::kNameSize, "Hagen");
  std::snprintf(h.playerNames[1][0], forum::kNameSize, "Volker");
  h.players[0].realms[0] = 1 << 4;
  // Flag 1 marks the winner, whose text is drawn in red.
  h.players[0].flags[0] = 1;
  h.players[1].realms[0] = 15 << 4;
  std::memcpy(client.normalHistory, &h, sizeof h);
  client.historyKind = 2;
  const auto calls = paint([&](plat::gdi::HDC dc) { client.PaintHistory(dc, r); });
  EXPECT_TRUE(drawn(calls, "Normale Spiele"));
  EXPECT_TRUE(drawn(calls, "beendete Schlachten"));
  const int y = r.top + 45;
  EXPECT_EQ(text_at(calls, 0, y), "1.");
  EXPECT_EQ(text_at(calls, 20, y), "Schlacht am Rhein");
  const TextCall* winner = at(calls, 260, y);
  ASSERT_NE(winner, nullptr);
  EXPECT_EQ(winner->text, "Hagen (Imperium)");
  EXPECT_EQ(winner->colour, kRed);
  EXPECT_EQ(text_at(calls, 410, y), "Volker");  // realm 15 has no name
  EXPECT_EQ(at(calls, 410, y)->colour, kBlack);
  EXPECT_EQ(at(calls, 560, y), nullptr);  // a battle of two
  // Day, month and hour are written without a leading zero, while the minute has two digits: 5
  // becomes 05.
  EXPECT_EQ(text_at(calls, 710, y), "am 1.2.2004 9:05");
  EXPECT_EQ(text_at(calls, 20, y + 17), "-");

  // A tournament's first player is the one chosen in the lobby's list.
  seat(7, "Gunther", -1, -1);
  // The selection is a position in the room's list and not a slot. Gunther in slot 7 is the room's
  // only player, so he is at position 0.
  client.selectedPlayer.store(0);
  forum::DuelHistory d{};
  std::snprintf(d.openNames[0], sizeof d.openNames[0], "Offene");
  d.deadlines[0].day = 30;
  d.deadlines[0].month = 12;
  d.deadlines[0].year = 2004;
  d.deadlines[0].hour = 23;
  d.openOwnRealms[0] = 4 << 4;
  std::snprintf(d.openOpponentNames[0], forum::kNameSize, "Etzel");
  d.openOpponentRealms[0] = 3 << 4;
  std::memcpy(client.duelHistory, &d, sizeof d);
  client.historyKind = 0;
  const auto duel = paint([&](plat::gdi::HDC dc) { client.PaintHistory(dc, r); });
  EXPECT_TRUE(drawn(duel, "2er Turniere"));
  EXPECT_EQ(text_at(duel, 260, y), "Gunther(Orks)");
  EXPECT_EQ(text_at(duel, 410, y), "Etzel(Zwerge)");
  EXPECT_EQ(text_at(duel, 710, y), "bis 30.12.2004 23:00");
  EXPECT_EQ(text_at(duel, 20, r.top + 160), "-");
}

TEST_F(ForumPainters, AChatLineShowsItsSpeakerInRedOverTheWholeLineNewestAtTheBottom) {
  std::snprintf(client.chat[2][0], forum::kChatLineSize, "Hagen: die neueste");
  std::snprintf(client.chat[2][1], forum::kChatLineSize, "ohne Doppelpunkt");
  const plat::RECT r{10, 10, 600, 300};
  const auto calls = paint([&](plat::gdi::HDC dc) { client.PaintChat(dc, r); });
  // Each line is drawn twice, first whole in black and then its speaker in red on top, so two
  // lines make four calls. The empty lines add none.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].text, "Hagen: die neueste");
  EXPECT_EQ(calls[0].colour, kBlack);
  EXPECT_EQ(calls[1].text, "Hagen:");
  EXPECT_EQ(calls[1].colour, kRed);
  EXPECT_EQ(calls[0].rect.bottom, r.bottom);
  EXPECT_EQ(calls[2].text, "ohne Doppelpunkt");
  // Without a colon the whole line counts as the speaker and is drawn again in red.
  EXPECT_EQ(calls[3].text, "ohne Doppelpunkt");
  EXPECT_EQ(calls[3].colour, kRed);
  EXPECT_LT(calls[2].rect.top, calls[0].rect.top);
}

}  // namespace
