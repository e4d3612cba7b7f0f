// The lobby screens' actions against the stand-in server: the longest names and passwords that
// the screens let through make accounts that log in again; the games screen's start button and
// seat clicks follow the seats as the server reports them; a reported result gives each player
// exactly one confirmation on the games screen.
#include <algorithm>

#include "net/hooks.h"
#include "net/netforum_actions.h"
#include "server_fixture.h"

namespace nftest {
namespace {

using namespace forum;

constexpr int kRoom = 11;
constexpr int kGame = 1;
constexpr int32_t kShown = 0, kHidden = 1;
constexpr char kConfirmed[] = "Ergebnisbest\xE4tigung erfolgt";

std::mutex buttonLock;
int32_t startButton = -1;

using ServerLogins = ServerTest;

TEST_F(ServerLogins, NamesOf19AndPasswordsOf5And9CharactersMakeAccountsThatLogInAgain) {
  start_server();
  const std::string name19 = "Kriemhild_von_Worms";
  ASSERT_EQ(name19.size(), 19u);
  ASSERT_EQ(login(0, name19, "fuenf", 0), 1);
  ASSERT_EQ(login(1, "Hagen", "neunZeich", 0), 1);
  client(0).Disconnect();
  client(1).Disconnect();
  EXPECT_EQ(login(0, name19, "fuenf"), 1);
  EXPECT_EQ(login(1, "Hagen", "neunZeich"), 1);
  EXPECT_STREQ(client(0).userName, name19.c_str());
}

// Anna (the game's own client) and Bert in room 11 on the games screen; Anna opens a game for two.
class ServerScreens : public ServerTest {
 protected:
  ServerScreens() {
    start_server();
    EXPECT_EQ(login(0, "Anna", "eins1", 0), 1);
    EXPECT_EQ(login(1, "Bert", "zwei2", 0), 1);
    for (int which : {0, 1}) {
      client(which).replyState.store(-1);
      client(which).SendMove(kRoom, -1, -1);
      EXPECT_TRUE(answered(which));
      client(which).currentScreen.store(NFS_GAMES);
    }
    netHooks.setButtonValue = [](int button, int32_t value) {
      std::lock_guard hold(buttonLock);
      if (button == 0) startButton = value;
    };
    client(0).replyState.store(-1);
    send(0, 100, open_game_payload(kGame, kRoom));
    EXPECT_TRUE(answered(0));
    EXPECT_TRUE(seat_seen_by(1, 1, true));
  }
  // Whether the client's table shows the seat taken (or free) within the wait.
  bool seat_seen_by(int which, int seat, bool taken) {
    CNetForumClient& c = client(which);
    return wait_for([&] {
      std::lock_guard hold(c.tableLock);
      return (c.gameSeats[kRoom][kGame][seat - 1] >= 0) == taken;
    });
  }
  // The start button as a click on Anna's game row leaves it.
  int32_t start_button() {
    client(0).ClickGameList(kGame - 1, 0);
    std::lock_guard hold(buttonLock);
    return startButton;
  }
  // Bert clicks seat 2 of the game and the server answers.
  void bert_clicks_seat_2() {
    ASSERT_TRUE(client(1).ClickGameList(kGame - 1, 2));
    ASSERT_TRUE(answered(1));
  }
};

TEST_F(ServerScreens, BertsClicksTakeAndLeaveSeat2AndTheStartButtonShowsAnnaOnlyAFullGameNotRunning) {
  EXPECT_EQ(start_button(), kHidden);
  bert_clicks_seat_2();
  ASSERT_TRUE(seat_seen_by(0, 2, true));
  EXPECT_EQ(start_button(), kShown);
  // His own seat: a second click leaves it.
  bert_clicks_seat_2();
  ASSERT_TRUE(seat_seen_by(0, 2, false));
  EXPECT_EQ(start_button(), kHidden);
  bert_clicks_seat_2();
  ASSERT_TRUE(seat_seen_by(0, 2, true));
  // Bert never sees the start button: seat 1 is Anna's.
  client(1).ClickGameList(kGame - 1, 0);
  {
    std::lock_guard hold(buttonLock);
    EXPECT_EQ(startButton, kHidden);
  }
  client(0).replyState.store(-1);
  EXPECT_EQ(OnSpieleSpielen(), 1);
  ASSERT_TRUE(wait_for([&] {
    std::lock_guard hold(client(0).tableLock);
    return client(0).gameRunning[kGame - 1] != 0;
  }));
  EXPECT_EQ(start_button(), kHidden);
}

TEST_F(ServerScreens, AReportedResultGivesEachPlayerExactlyOneConfirmation) {
  bert_clicks_seat_2();
  ASSERT_TRUE(seat_seen_by(0, 2, true));
  ASSERT_EQ(OnSpieleSpielen(), 1);
  ASSERT_TRUE(wait_for([&] { return sent("Bert", 150).size() == 1; }));
  for (int which : {0, 1}) client(which).ReportGameResult(1);
  for (int which : {0, 1}) EXPECT_TRUE(wait_for([&] { return client(which).serverAck.load() == 2; })) << which;
  EXPECT_EQ(EnterISpiele(), 1);
  EXPECT_EQ(EnterISpiele(), 1);
  const auto shown = messages();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), kConfirmed), 1);
}

}  // namespace
}  // namespace nftest
