// Two or three gh2_netplay processes, each one seat of a network battle: every seat gets a home of
// its own (the generated battle data set and level) and a loopback address of its own (127.a.b.1,
// .2, .3 of this test program), runs its scenario with a bound of real time and is killed when the
// test fails, times out or ends. Their digests and traffic records are compared field by field.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/testsupport.h"
#include "testdata/level_files.h"

namespace plat {
struct Process;
}

namespace netplaytest {

struct Seat {
  std::string name;     // "host", "seat1", "seat2"
  std::string address;  // its own loopback address
  std::filesystem::path home;
  std::string scenario;     // the lines that follow "host" or "join ...", "level", "digest" and "log"
  std::string joinAddress;  // a joiner's way to the host (a relay); empty: the host's own address
  plat::Process* process = nullptr;
  int exitCode = -1;
  std::filesystem::path digest() const { return home / "seat.digest"; }
  std::filesystem::path log() const { return home / "seat.log"; }
};

// The generated battle level (battle_dataset.h) of two armies of `troops` troops, `gap` columns
// apart; with `third` a third army of realm 3 below them (copies of the first army's troops, slots
// 4 and 5 of two a side) and the level's third party.
testdata::LevelRecipe netplay_level(bool third, int width = 28, int gap = 4, int troops = 2);

// The orders of the three seats of skirmish_level() for a skirmish that every copy plays alike:
// the host's swordsmen attack the first joiner's and its archers shoot at the second joiner's
// swordsmen; from battle second 30 the host's troops and the second joiner's swordsmen walk off
// to free cells of their own corners, the joiners' archers go there at once, and from 40 the
// first joiner's swordsmen walk to their corner. Every troop ends more than seven cells from any
// enemy, out of reach of a resting troop's own reactions; the level's troops never flee and no
// walk ends on a cell that another troop wants, so nothing is left to each copy's own dice or
// path.
// The last order is given before kSkirmishLastOrder and every troop rests by kSkirmishQuiet.
// `seconds` is each seat's battle limit.
std::vector<std::string> skirmish_orders(int seconds);
// The level of the skirmish: netplay_level(true) with the armies twelve columns apart and without
// its mission program, whose computer players would otherwise send the joiners' idle troops
// hunting once the orders are played out.
testdata::LevelRecipe skirmish_level();
constexpr int kSkirmishLastOrder = 50;
constexpr int kSkirmishQuiet = 70;

// Whether a seat's traffic record holds messages sent from seat `from` to seat `to`.
bool traffic_between(const std::filesystem::path& record, int from, int to);

// How often `what` occurs in `text`.
size_t count_of(const std::string& text, const std::string& what);

// "key value" lines as a map from key (every word but the last) to value.
using Fields = std::map<std::string, std::string>;
Fields read_fields(const std::filesystem::path& file);

// Whether a digest shows a figure of the troop dead or below `fullHp`, and whether it shows any
// figure dead.
bool troop_hurt(const Fields& digest, int troop, int fullHp);
bool any_figure_dead(const Fields& digest);

// One line per field whose value differs between the seats (or that one of them lacks; a resting
// troop's cell only where every seat sees it rest):
//   figure 12 troop 3 hp: host 10, seat1 8
std::string desync_report(const std::vector<std::string>& names, const std::vector<Fields>& digests);

// One line per sent record of one seat whose receiving seat saw another count or CRC, and per
// connection that refused messages.
std::string traffic_report(const std::vector<std::string>& names, const std::vector<std::filesystem::path>& records);

class NetplayTest : public ::testing::Test {
 protected:
  NetplayTest();
  ~NetplayTest() override;

  // A level written into every seat's data set.
  void level(const std::string& name, const testdata::LevelRecipe& recipe);
  // Seats: the host first, then one or two joiners of the host's address. Each seat's own lines
  // come after its role, level, digest and log.
  Seat& add_seat(const std::string& scenario);
  // Starts every seat: the host first, the joiners once it hosts.
  void start_all();
  // Waits until the seat's log holds `text`; false once the seat ended or after `realMs`.
  bool wait_for_log(const Seat& seat, const std::string& text, int realMs) const;
  // Waits until the seat's log reports `second` battle seconds played (a multiple of ten: the
  // seat reports every ten); false once the seat ended or after `realMs`.
  bool wait_for_battle_second(const Seat& seat, int second, int realMs) const;
  // Waits for every seat to end; false (and every seat killed) after `realMs`.
  bool wait_all(int realMs);
  void kill(Seat& seat);
  std::string log_of(const Seat& seat) const;
  // The result the seat's evaluation shows (the CRC of its result block), "" when none.
  std::string result_shown(const Seat& seat) const;

  // The digests of every seat that wrote one, compared; "" when they agree.
  std::string compare_digests() const;
  // The traffic records compared (each seat's sent against the receiver's received, by type);
  // "" when every count and CRC agrees.
  std::string compare_traffic() const;
  // The battle messages that every seat sent, counted once a connection they crossed.
  long battle_messages_sent() const;
  // The receiver's lines of messages it refused once the seat's battle started. A peer that
  // finished loading first sends battle messages while this seat still loads the level; those
  // are refused before the battle starts (the session lets battle messages flow from "Laden" on).
  std::string refused_in_battle(const Seat& seat) const;
  // The seat's state checks during the battle: the lines of those that found a difference ("" none)
  // and how many it compared (-1 when it wrote no count).
  std::string state_check_differences(const Seat& seat) const;
  int state_checks_compared(const Seat& seat) const;

  std::string levelName_;
  std::vector<Seat> seats_;
  gh2test::TempHome root_;
};

}  // namespace netplaytest
