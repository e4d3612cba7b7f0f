// Two game processes play a generated level over loopback: handshake, realms, unit exchange,
// deployment, the start, scripted orders and the host's referee ending the battle; directly, and
// after meeting through the stand-in lobby server.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>

#include "forum_server.h"
#include "netplay_fixture.h"
#include "support/net_relay.h"

namespace netplaytest {
namespace two_seats_test {
namespace {

constexpr int kBoundMs = 180000;

// Slots of the generated battle level: the first realm's troops 0 (melee) and 2 (archers), the
// second's 1 and 3.
// A walk, then every half minute the seat's melee troop attacks the nearest enemy troop and its
// archers shoot at it, until one side is gone.
std::string hunt(int melee, int archers, int walkCol, int walkRow, const int enemies[2]) {
  std::string lines =
      "order 1 move " + std::to_string(melee) + " " + std::to_string(walkCol) + " " + std::to_string(walkRow) + "\n";
  for (int second = 20; second < 900; second += 30) {
    const std::string at = "order " + std::to_string(second) + " ";
    for (int k = 0; k < 2; ++k) {
      lines += at + "attack " + std::to_string(melee) + " " + std::to_string(enemies[k]) + "\n";
      lines += at + "volley " + std::to_string(archers) + " " + std::to_string(enemies[k]) + "\n";
    }
  }
  return lines + "seconds 900\npace 1\n";
}

using TwoSeats = NetplayTest;

// A short battle that the host's referee decides: the second realm brings its melee troop (1)
// alone, which the first realm's melee troop and archers hunt down. With two troops on each side,
// the copies' walks toward each other could end on different cells (a walk's last steps are each
// copy's own and end without a message: see the README's limits).
testdata::LevelRecipe duel_of_three_troops() {
  testdata::LevelRecipe duel = netplay_level(false);
  duel.troops.pop_back();  // the second realm's archers (3)
  return duel;
}

TEST_F(TwoSeats, PlayABattleToTheRefereesEndAndAgreeOnEveryMirroredField) {
  const int secondRealm[2] = {1, 1}, firstRealm[2] = {0, 2};
  add_seat(hunt(0, 2, 9, 3, secondRealm));
  add_seat(hunt(1, 3, 18, 3, firstRealm));
  level("duel.gh2", duel_of_three_troops());
  start_all();
  ASSERT_TRUE(wait_all(kBoundMs)) << log_of(seats_[0]) << log_of(seats_[1]);
  for (const Seat& s : seats_) EXPECT_EQ(s.exitCode, 0) << s.name << "\n" << log_of(s);
  EXPECT_NE(log_of(seats_[0]).find("decided by the referee"), std::string::npos) << log_of(seats_[0]);
  EXPECT_NE(log_of(seats_[1]).find("the close message ends the battle"), std::string::npos) << log_of(seats_[1]);
  const Fields host = read_fields(seats_[0].digest());
  ASSERT_TRUE(host.count("result"));
  EXPECT_NE(host.at("result").find_first_not_of('0'), std::string::npos) << "the host keeps a result block";
  const std::string shown = result_shown(seats_[0]);
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(result_shown(seats_[1]), shown);
  for (const Seat& s : seats_) EXPECT_EQ(refused_in_battle(s), "") << s.name;
  EXPECT_EQ(compare_digests(), "");
  EXPECT_EQ(compare_traffic(), "") << log_of(seats_[0]) << log_of(seats_[1]);
}

// The stand-in lobby server on a loopback address of its own, on a thread of the test program.
class LobbyServer {
 public:
  explicit LobbyServer(const std::filesystem::path& data) {
    nfserver::ServerOptions options;
    options.dataDir = data;
    options.bindAddress = address();
    options.passwordCost = nfserver::HashCost::kMinimal;
    options.log = [this](const std::string& line) {
      std::lock_guard hold(lock_);
      log_ += line + "\n";
    };
    server_ = std::make_unique<nfserver::ForumServer>(options);
    started_ = server_->start();
    if (started_) thread_ = std::thread([this] { server_->run(); });
  }
  ~LobbyServer() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }
  LobbyServer(const LobbyServer&) = delete;
  LobbyServer& operator=(const LobbyServer&) = delete;
  static std::string address() { return gh2test::loopback_address(4); }
  bool started() const { return started_; }
  std::string log() {
    std::lock_guard hold(lock_);
    return log_;
  }

 private:
  std::unique_ptr<nfserver::ForumServer> server_;
  std::thread thread_;
  bool started_ = false;
  std::mutex lock_;
  std::string log_;
};

TEST_F(TwoSeats, MeetThroughTheLobbyPlayTheStartedGameAndBothSeeTheResultConfirmed) {
  LobbyServer lobby(root_.path() / "forum");
  ASSERT_TRUE(lobby.started()) << lobby.log();
  const int secondRealm[2] = {1, 1}, firstRealm[2] = {0, 2};
  const std::string meet = "lobby " + LobbyServer::address() + "\n";
  add_seat(meet + hunt(0, 2, 9, 3, secondRealm));
  add_seat(meet + hunt(1, 3, 18, 3, firstRealm));
  level("duel.gh2", duel_of_three_troops());
  start_all();
  ASSERT_TRUE(wait_all(kBoundMs)) << log_of(seats_[0]) << log_of(seats_[1]) << lobby.log();
  for (const Seat& s : seats_) EXPECT_EQ(s.exitCode, 0) << s.name << "\n" << log_of(s) << lobby.log();
  // The server named the host's own address, the only one where its transport listens.
  EXPECT_NE(log_of(seats_[1]).find("joined the host at " + seats_[0].address), std::string::npos) << log_of(seats_[1]);
  EXPECT_NE(log_of(seats_[0]).find("decided by the referee"), std::string::npos) << log_of(seats_[0]);
  for (const Seat& s : seats_) {
    EXPECT_NE(log_of(s).find("the lobby's start opened the seat menu"), std::string::npos) << s.name;
    EXPECT_NE(log_of(s).find("message \"Ergebnisbest\xE4tigung erfolgt\""), std::string::npos)
        << s.name << "\n"
        << log_of(s) << lobby.log();
  }
  EXPECT_NE(lobby.log().find("result 0"), std::string::npos) << lobby.log();
}

}  // namespace
}  // namespace two_seats_test
}  // namespace netplaytest
