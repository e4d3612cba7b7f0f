// A scripted peer takes the third seat of a hosted game as a joiner does and then misbehaves, in
// the setup or in the battle: the host names the connection of every message it refuses or stream
// it drops, neither the host nor the honest joiner crashes, and a battle ends cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "campaign/roster_handover.h"
#include "net/game_session.h"
#include "net/message_catalogue.h"
#include "net/message_payloads.h"
#include "netplay_fixture.h"
#include "platform/sys/process.h"
#include "support/net_relay.h"
#include "support/scripted_peer.h"

namespace netplaytest {
namespace {

using T = GameComMessageType;
using Bytes = std::vector<uint8_t>;

constexpr uint16_t kHostPort = 2111;
constexpr uint16_t kJoinerPort = 2112;
constexpr uint32_t kAnswerMs = 20000;
constexpr int kLineMs = 10000;
constexpr int kLevelCheckBytes = 128;  // level size, name[100], address[20], realm slot

uint16_t type_of(T t) { return static_cast<uint16_t>(message_type_value(t)); }

void put32(Bytes& b, size_t at, int32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
}

// Whether the peer received a message of the type whose payload starts with `prefix`.
bool has_message(const gh2test::ScriptedPeer& p, T type, const Bytes& prefix) {
  for (const auto& m : p.messages())
    if (m.type == type_of(type) && m.payload.size() >= prefix.size() &&
        std::equal(prefix.begin(), prefix.end(), m.payload.begin()))
      return true;
  return false;
}

int32_t get32(const Bytes& b, size_t at) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(b[at + k]) << (8 * k);
  return static_cast<int32_t>(v);
}

// A message to the host and the host's line about it.
struct Case {
  const char* what;
  T type;
  const char* name;
  Bytes payload;
  const char* why;  // the reason the host logs; "" where it drops the message without a word
};

constexpr size_t kBoughtUnitsBytes = 1208;  // flag, count, 300 troop numbers

Bytes bought_units(int32_t count) {
  Bytes b(kBoughtUnitsBytes, 0);
  put32(b, 0, count > 0 ? 1 : 0);
  put32(b, 4, count);
  return b;
}

const Bytes kTroop5000Order = {0, 0, 0, 0, 0x88, 0x13, 0, 0, 0, 0, 0, 0};

// The host's game of three seats: the honest joiner holds seat 1 and the scripted peer joins for
// seat 2 over the host's connection 1, with a listener where the first joiner looks for seat 2.
class HostilePeer : public NetplayTest {
 protected:
  void SetUp() override { join("seconds 60\n", "seconds 60\n", netplay_level(true)); }

  // The host and the honest joiner play these lines; the peer joins for seat 2.
  void join(const std::string& host, const std::string& joiner, const testdata::LevelRecipe& recipe) {
    add_seat(host);
    add_seat(joiner);
    level("drei.gh2", recipe);
    ASSERT_NO_FATAL_FAILURE(start_all());
    ASSERT_TRUE(seatTwo_.listen(gh2test::loopback_address(3), kJoinerPort));
    ASSERT_TRUE(peer_.connect(gh2test::loopback_address(3), seats_[0].address, kHostPort));
    ASSERT_TRUE(peer_.send_frame(type_of(T::WILL_MITSPIELEN), {msg::kProtocolVersion}));
    ASSERT_TRUE(wait_for(T::AKT_LEVEL));
    Bytes check(kLevelCheckBytes, 0);
    const auto levelFile = seats_[0].home / "drive_c" / "gh2" / "save" / "drei.gh2";
    put32(check, 0, static_cast<int32_t>(std::filesystem::file_size(levelFile)));
    std::memcpy(check.data() + 4, "Feind", 5);
    put32(check, kLevelCheckBytes - 4, -1);
    ASSERT_TRUE(peer_.send_frame(type_of(T::LEVEL_CHECK), check));
    ASSERT_TRUE(wait_for(T::GAME_INFO)) << log_of(seats_[0]);
  }

  bool wait_for(T type, const Bytes& prefix = {}) {
    for (size_t n = 1; peer_.wait_messages(n, kAnswerMs); ++n)
      if (has_message(peer_, type, prefix)) return true;
    return false;
  }

  // Sends each case to the host and, where the host logs a reason, waits for its one line.
  void send_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const size_t before = log_of(seats_[0]).size();
      ASSERT_TRUE(peer_.send_frame(type_of(c.type), c.payload));
      if (!*c.why) continue;
      const std::string line =
          std::string(c.name) + " (" + std::to_string(type_of(c.type)) + ") from connection 1 refused: " + c.why;
      EXPECT_TRUE(wait_for_log(seats_[0], line, kLineMs)) << log_of(seats_[0]);
      const std::string added = log_of(seats_[0]).substr(before);
      EXPECT_EQ(added.find(line), added.rfind(line)) << "one line\n" << added;
    }
  }

  // Whether every seat's log is free of a sanitizer's report and its process still runs.
  void expect_both_run() {
    for (const Seat& s : seats_) {
      const std::string log = log_of(s);
      EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << s.name << "\n" << log;
      EXPECT_EQ(log.find("runtime error"), std::string::npos) << s.name << "\n" << log;
      EXPECT_FALSE(s.process && plat::process_exited(s.process)) << s.name << " ended\n" << log;
    }
  }

  gh2test::ScriptedPeer peer_, seatTwo_;
};

TEST_F(HostilePeer, EachRefusedMessageGivesTheHostOneLineNamingTheConnection) {
  // The host is done buying once its seats are taken: from then on it takes a joiner's list of
  // bought units as the last one it waits for, cut to its table, and ends the exchange with it.
  ASSERT_TRUE(wait_for(T::NEW_STATUS, {0, PS_BUYING_DONE}));
  ASSERT_NO_FATAL_FAILURE(send_cases({
      {"a message of the wrong size", T::NEW_STATUS, "NEW_STATUS", {2, 1, 0}, "wrong length"},
      {"a realm slot of 9", T::NEW_REICH, "NEW_REICH", {2, 9}, "value out of range"},
      {"a seat of 9", T::NEW_STATUS, "NEW_STATUS", {9, 1}, "value out of range"},
      {"a bought count of 100,000", T::GEKAUFTE_EINHEITEN, "GEKAUFTE_EINHEITEN", bought_units(100000), ""},
  }));
  ASSERT_TRUE(wait_for(T::GEKAUFTE_EINHEITEN)) << log_of(seats_[0]);
  for (const auto& m : peer_.messages()) {
    if (m.type != type_of(T::GEKAUFTE_EINHEITEN)) continue;
    EXPECT_EQ(get32(m.payload, 4), kRosterEntries) << "cut to the table";
  }
  // The exchange let battle messages in: they wait for the host's next pass of the deployment or
  // the battle, which checks their troop index against the loaded level (this peer never deploys,
  // so the host has no such pass).
  const size_t before = log_of(seats_[0]).size();
  ASSERT_TRUE(peer_.send_frame(type_of(T::UNIT_BEFEHL), kTroop5000Order));
  // A message after it is still read at once: the connection stands.
  ASSERT_TRUE(peer_.send_frame(type_of(T::NEW_REICH), {2, 10}));
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLineMs);
  while (log_of(seats_[0]).find("NEW_REICH", before) == std::string::npos && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::string added = log_of(seats_[0]).substr(before);
  EXPECT_NE(added.find("NEW_REICH"), std::string::npos) << log_of(seats_[0]);
  EXPECT_EQ(added.substr(0, added.find("NEW_REICH")).find("UNIT_BEFEHL"), std::string::npos)
      << "the battle message was taken in before the battle\n"
      << added;
  EXPECT_FALSE(peer_.wait_closed(0));
  expect_both_run();
}

// What ends the peer's stream, and the host's line about it.
struct Breakage {
  const char* what;
  Bytes bytes;
  bool thenClose;
};

Bytes frame_with_length(uint16_t length) {
  Bytes f = gh2test::ScriptedPeer::frame(type_of(T::NEW_STATUS), {2, 1});
  f[0] = static_cast<uint8_t>(length);
  f[1] = static_cast<uint8_t>(length >> 8);
  return f;
}

Bytes truncated_frame() {
  Bytes f = gh2test::ScriptedPeer::frame(type_of(T::NEW_STATUS), {2, 1});
  f.resize(f.size() / 2);
  return f;
}

Bytes garbage() {
  Bytes b(64);
  for (size_t k = 0; k < b.size(); ++k) b[k] = static_cast<uint8_t>(k * 37 + 11);
  return b;
}

class HostilePeerStream : public HostilePeer, public ::testing::WithParamInterface<Breakage> {};

TEST_P(HostilePeerStream, EndsOnlyThatConnectionWithALineNamingIt) {
  const Breakage& b = GetParam();
  ASSERT_TRUE(peer_.send_raw(b.bytes));
  if (b.thenClose) peer_.close();
  EXPECT_TRUE(wait_for_log(seats_[0], "connection 1: error", kLineMs)) << log_of(seats_[0]);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(log_of(seats_[0]).find("connection 0: error"), std::string::npos) << "the honest joiner's stays";
  expect_both_run();
}

std::string breakage_name(const ::testing::TestParamInfo<Breakage>& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

const Breakage kBreakages[] = {{"garbage bytes", garbage(), false},
                               {"a truncated frame, then a close", truncated_frame(), true},
                               {"a length of 1997", frame_with_length(1997), false}};

INSTANTIATE_TEST_SUITE_P(Breakages, HostilePeerStream, ::testing::ValuesIn(kBreakages), breakage_name);

// The peer plays its seat through the setup as an honest joiner does, telling the host and the
// first joiner each of its states, and the host starts the battle: the host and the first joiner
// play the skirmish, the peer's troops stand.
class HostilePeerInBattle : public HostilePeer, public ::testing::WithParamInterface<Breakage> {
 protected:
  void SetUp() override {
    const std::vector<std::string> orders = skirmish_orders(kBattleSeconds);
    ASSERT_NO_FATAL_FAILURE(join(orders[0], orders[1], skirmish_level()));
    ASSERT_TRUE(seatTwo_.accept(kAnswerMs)) << "the first joiner connects to seat 2";
    ASSERT_TRUE(tell_state(PS_BUYING_DONE));
    ASSERT_TRUE(wait_for(T::BRAUCHE_EINHEITEN)) << log_of(seats_[0]);
    ASSERT_TRUE(peer_.send_frame(type_of(T::GEKAUFTE_EINHEITEN), bought_units(0)));
    ASSERT_TRUE(wait_for(T::GEKAUFTE_EINHEITEN)) << log_of(seats_[0]);
    for (int state : {PS_LOADING, PS_DEPLOYING, PS_DEPLOYED}) ASSERT_TRUE(tell_state(state));
    ASSERT_TRUE(wait_for(T::START_GAME)) << log_of(seats_[0]);
    ASSERT_TRUE(wait_for_battle_second(seats_[0], kSkirmishQuiet, kBattleMs)) << log_of(seats_[0]);
  }

  bool tell_state(int state) {
    const Bytes status = {2, static_cast<uint8_t>(state)};
    return peer_.send_frame(type_of(T::NEW_STATUS), status) && seatTwo_.send_frame(type_of(T::NEW_STATUS), status);
  }

  static constexpr int kBattleSeconds = 600;
  static constexpr int kBattleMs = 120000;
};

TEST_P(HostilePeerInBattle, TheHostNamesEachMessageAndBothEndTheBattleAlike) {
  // A list of bought units is taken only while the armies are exchanged: in the battle the host
  // drops it without a word.
  ASSERT_NO_FATAL_FAILURE(send_cases({
      {"a message of the wrong size", T::UNIT_BEFEHL, "UNIT_BEFEHL", Bytes(11, 0), "wrong length"},
      {"troop index 5,000", T::UNIT_BEFEHL, "UNIT_BEFEHL", kTroop5000Order, "index out of range"},
      {"a bought count of 100,000", T::GEKAUFTE_EINHEITEN, "GEKAUFTE_EINHEITEN", bought_units(100000), ""},
      {"a realm slot of 9", T::NEW_REICH, "NEW_REICH", {2, 9}, "value out of range"},
  }));
  const Breakage& b = GetParam();
  ASSERT_TRUE(peer_.send_raw(b.bytes));
  if (b.thenClose) peer_.close();
  EXPECT_TRUE(wait_for_log(seats_[0], "connection 1: error", kLineMs)) << log_of(seats_[0]);
  for (const Seat& s : seats_)
    EXPECT_TRUE(wait_for_log(s, "the close message ends the battle", kLineMs)) << s.name << "\n" << log_of(s);
  // The peer's process is gone: its connection to the first joiner closes too.
  seatTwo_.close();
  ASSERT_TRUE(wait_all(kBattleMs)) << log_of(seats_[0]) << log_of(seats_[1]);
  for (const Seat& s : seats_) {
    const std::string log = log_of(s);
    EXPECT_EQ(s.exitCode, 0) << s.name << "\n" << log;
    EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << s.name << "\n" << log;
    EXPECT_EQ(log.find("runtime error"), std::string::npos) << s.name << "\n" << log;
  }
  EXPECT_EQ(log_of(seats_[0]).find("connection 0: error"), std::string::npos) << "the honest joiner's stays";
  EXPECT_EQ(refused_in_battle(seats_[1]), "");
  EXPECT_EQ(compare_digests(), "");
}

INSTANTIATE_TEST_SUITE_P(Breakages, HostilePeerInBattle, ::testing::ValuesIn(kBreakages), breakage_name);

}  // namespace
}  // namespace netplaytest
