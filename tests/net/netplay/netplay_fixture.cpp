/*
 * Builds seat homes and levels, runs each seat as a child process, and judges the outcome from the
 * text files the seats leave behind. A test adds its seats first, then writes the level into their
 * homes, then starts them and waits; the comparisons read logs, digests and traffic records
 * afterwards. The list of seats carries names, paths, process handles and exit codes from one step
 * to the next. The home variable belongs to this whole process, so it is switched to a seat's home
 * only for as long as needed and then set back to the root. The comparison functions return a
 * report that is empty when nothing differs.
 */
#include "netplay_fixture.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>

#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/sys/settings.h"
#include "support/beside_program.h"
#include "support/net_relay.h"
#include "testdata/battle_dataset.h"

namespace netplaytest {

namespace {

// Indexed by seat number, so a test can add at most three seats.
const char* const kSeatNames[] = {"host", "seat1", "seat2"};
// Bounds the wait for each seat in turn, joiners as well as the host.
constexpr int kHostStartMs = 60000;

// Points this process's GH2_HOME at `home` (the child processes inherit it).
void use_home(const std::filesystem::path& home) {
  ::setenv("GH2_HOME", home.c_str(), 1);
  plat::set_gh2_home(home);
  // Settings cached under the previous home would otherwise still be served after the switch.
  plat::settings::reset_cache();
}

// A file that is missing or can't be opened reads as "", so callers can poll a log before the seat
// has created it.
std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path data_folder(const Seat& s) { return s.home / "drive_c" / "gh2"; }

}  // namespace

testdata::LevelRecipe netplay_level(bool third, int width, int gap, int troops) {
  constexpr int kThirdRealm = 3;
  constexpr int kRowsDown = 13;
  testdata::BattleLevelOptions o;
  o.width = width;
  o.gap = gap;
  o.troopsPerSide = troops;
  o.height = third ? 28 : 16;
  testdata::LevelRecipe r = testdata::battle_level_recipe(o);
  if (!third) return r;
  const size_t armies = r.troops.size();
  // The count is taken before the loop appends, so the copies are not visited themselves.
  for (size_t k = 0; k < armies; ++k) {
    if (r.troops[k].troop.side != testdata::battle_ids::kFirstRealm) continue;
    testdata::LevelTroop t = r.troops[k];
    t.troop.side = kThirdRealm;
    // Deploy row and figure rows move by the same 13, which keeps each copy's formation; the sum
    // is an int and needs the cast back.
    t.troop.deployRow = static_cast<uint16_t>(t.troop.deployRow + kRowsDown);
    for (Figure& f : t.figures) f.row = static_cast<int16_t>(f.row + kRowsDown);
    r.troops.push_back(t);
  }
  r.sides[2] = kThirdRealm;
  return r;
}

// The result is indexed by seat number. A walk becomes one order line every two seconds from its
// start up to, but not including, kSkirmishLastOrder: {0, 0, 3, 2, 30} gives the host "order 30
// move 0 3 2", then 32 and so on to 48, ten lines in all.
std::vector<std::string> skirmish_orders(int seconds) {
  struct Walk {
    int seat, troop, col, row, from;
  };
  // A troop whose leader is still striking takes no order, so each walk off is given every two
  // seconds until kSkirmishLastOrder; a troop on its way or at its cell already keeps it.
  const Walk walks[] = {{0, 0, 3, 2, 30},  {0, 2, 3, 9, 30},  {1, 1, 32, 2, 40},
                        {1, 3, 32, 12, 3}, {2, 4, 4, 24, 30}, {2, 5, 20, 24, 3}};
  std::vector<std::string> scenarios = {"order 3 attack 0 1\norder 3 volley 2 4\n", "", ""};
  for (const Walk& w : walks)
    for (int second = w.from; second < kSkirmishLastOrder; second += 2)
      scenarios[w.seat] += "order " + std::to_string(second) + " move " + std::to_string(w.troop) + " " +
                           std::to_string(w.col) + " " + std::to_string(w.row) + "\n";
  // Added last and to every seat, so a seat's limit and pace follow all of its orders.
  for (std::string& text : scenarios) text += "seconds " + std::to_string(seconds) + "\npace 1\n";
  return scenarios;
}

testdata::LevelRecipe skirmish_level() {
  // The armies' archers start out of each other's reach.
  constexpr int kWidth = 36, kGap = 12;
  testdata::LevelRecipe r = netplay_level(true, kWidth, kGap);
  r.events.clear();
  return r;
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search resumes one character after each hit, so overlapping occurrences count too.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The mark is matched at the end of the key and starts with a space, so troop 3 does not match
// "figure 5 troop 13 hp". "dead" is tested before std::stoi, which would throw on it.
bool troop_hurt(const Fields& digest, int troop, int fullHp) {
  // The figure lines are "figure F troop T hp H".
  const std::string mark = " troop " + std::to_string(troop) + " hp";
  for (const auto& [key, value] : digest)
    if (key.rfind("figure ", 0) == 0 && key.size() > mark.size() &&
        key.compare(key.size() - mark.size(), mark.size(), mark) == 0 && (value == "dead" || std::stoi(value) < fullHp))
      return true;
  return false;
}

bool any_figure_dead(const Fields& digest) {
  return std::any_of(digest.begin(), digest.end(), [](const auto& field) { return field.second == "dead"; });
}

bool traffic_between(const std::filesystem::path& record, int from, int to) {
  // The closing space keeps seat 1 from matching a longer number such as 10.
  const std::string prefix = "sent " + std::to_string(from) + " " + std::to_string(to) + " ";
  return read_text(record).find(prefix) != std::string::npos;
}

Fields read_fields(const std::filesystem::path& file) {
  Fields fields;
  std::istringstream lines(read_text(file));
  for (std::string line; std::getline(lines, line);) {
    // Splits at the last space: "figure 12 troop 3 hp 10" becomes key "figure 12 troop 3 hp" and
    // value "10". A line without a space is skipped, and a repeated key keeps its last value.
    const size_t space = line.rfind(' ');
    if (space == std::string::npos) continue;
    fields[line.substr(0, space)] = line.substr(space + 1);
  }
  return fields;
}

std::string desync_report(const std::vector<std::string>& names, const std::vector<Fields>& digests) {
  // The union of all keys, so a field that only one seat wrote is still looked at; the bool has no
  // meaning.
  std::map<std::string, bool> keys;
  for (const Fields& d : digests)
    for (const auto& [key, value] : d) keys[key] = true;
  std::string report;
  for (const auto& [key, unused] : keys) {
    // A resting troop's cell compares where every machine sees it rest.
    if (key.find(" rest ") != std::string::npos &&
        std::any_of(digests.begin(), digests.end(), [&](const Fields& d) { return !d.count(key); }))
      continue;
    std::string line = key + ":";
    bool differs = false;
    for (size_t k = 0; k < digests.size(); ++k) {
      const auto it = digests[k].find(key);
      const std::string value = it == digests[k].end() ? "(none)" : it->second;
      // Every value is held against the first digest's, with "(none)" standing in for a missing
      // field on either side. The line is built for all seats but reported only if one of them
      // differs.
      differs = differs || value != (digests[0].count(key) ? digests[0].at(key) : "(none)");
      line += (k ? ", " : " ") + names[k] + " " + value;
    }
    if (differs) report += line + "\n";
  }
  return report;
}

// Works in two passes over one table: each sent tally is looked up on the receiving side, then
// received tallies without a sent partner are reported. The first pass alone would miss those.
// Names are indexed by the seat numbers in the records, so they must be in seat order.
std::string traffic_report(const std::vector<std::string>& names, const std::vector<std::filesystem::path>& records) {
  auto seat_name = [&](int k) { return k >= 0 && k < static_cast<int>(names.size()) ? names[k] : "seat ?"; };
  // (kind, from, to, type) -> "count crc"
  std::map<std::tuple<std::string, int, int, int>, std::string> tallies;
  std::string report;
  for (const std::filesystem::path& r : records) {
    std::istringstream lines(read_text(r));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream w(line);
      std::string kind, count, crc;
      int from = -1, to = -1, type = 0;
      w >> kind >> from >> to >> type;
      if (kind != "sent" && kind != "received") continue;
      w >> count >> crc;
      // Count and CRC are kept as one text, "12 abcd" for example, and compared as such; a later
      // line for the same key replaces the earlier one.
      tallies[{kind, from, to, type}] = count + " " + crc;
    }
  }
  for (const auto& [key, sent] : tallies) {
    const auto& [kind, from, to, type] = key;
    if (kind != "sent") continue;
    const auto it = tallies.find({"received", from, to, type});
    const std::string received = it == tallies.end() ? "none" : it->second;
    if (received != sent)
      report += "type " + std::to_string(type) + " " + seat_name(from) + " to " + seat_name(to) + ": sent " + sent +
                ", received " + received + "\n";
  }
  for (const auto& [key, received] : tallies) {
    const auto& [kind, from, to, type] = key;
    if (kind == "received" && !tallies.count({"sent", from, to, type}))
      report += "type " + std::to_string(type) + " " + seat_name(from) + " to " + seat_name(to) + ": received " +
                received + ", never sent\n";
  }
  return report;
}

NetplayTest::NetplayTest() = default;

// The seats are ended before their handles are closed, because kill still uses the handle, and
// while root_, which holds their homes, still exists.
NetplayTest::~NetplayTest() {
  for (Seat& s : seats_) {
    kill(s);
    if (s.process) plat::process_close(s.process);
  }
  use_home(root_.path());
}

// Writes only to seats already added, so it comes after every add_seat; start_all puts the name
// into each scenario.
void NetplayTest::level(const std::string& name, const testdata::LevelRecipe& recipe) {
  levelName_ = name;
  for (const Seat& s : seats_) ASSERT_TRUE(testdata::write_level((data_folder(s) / "save" / name).string(), recipe));
}

// The returned reference is good only until the next add_seat, which may move the vector's
// elements.
Seat& NetplayTest::add_seat(const std::string& scenario) {
  Seat s;
  const int k = static_cast<int>(seats_.size());
  s.name = kSeatNames[k];
  s.address = gh2test::loopback_address(k + 1);
  s.home = root_.path() / s.name;
  std::filesystem::create_directories(s.home);
  use_home(s.home);
  EXPECT_TRUE(testdata::write_battle_dataset(data_folder(s).string()));
  use_home(root_.path());
  s.scenario = scenario;
  seats_.push_back(std::move(s));
  return seats_.back();
}

bool NetplayTest::wait_for_log(const Seat& seat, const std::string& text, int realMs) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
  while (log_of(seat).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= end || (seat.process && plat::process_exited(seat.process))) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool NetplayTest::wait_for_battle_second(const Seat& seat, int second, int realMs) const {
  // The comma ends the number, so waiting for second 10 is not satisfied by "battle second 100,".
  return wait_for_log(seat, "battle second " + std::to_string(second) + ",", realMs);
}

void NetplayTest::start_all() {
  // GH2_NETPLAY_PROGRAM in the environment plays the seats with another build (the soak script's
  // comparisons).
  const char* other = std::getenv("GH2_NETPLAY_PROGRAM");
  // An empty variable counts as unset.
  const std::string program =
      other && *other ? std::string(other) : gh2test::beside_program(GH2_NETPLAY_PROGRAM).string();
  ::setenv("GH2_HEADLESS", "1", 1);
  for (size_t k = 0; k < seats_.size(); ++k) {
    Seat& s = seats_[k];
    const std::string& joinAt = s.joinAddress.empty() ? seats_[0].address : s.joinAddress;
    std::string lines = k == 0 ? "host\n" : "join " + joinAt + "\n";
    lines += "level " + levelName_ + "\nname " + s.name + "\ndigest " + s.digest().string() + "\nlog " +
             s.log().string() + "\n" + s.scenario;
    if (seats_.size() >= 2)
      lines += "clocks " + (root_.path() / "clocks").string() + " " + std::to_string(seats_.size()) + "\n";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // seat starts.
    const std::filesystem::path file = s.home / "seat.scenario";
    std::ofstream(file, std::ios::binary) << lines;
    // The child takes its home and bind address from the environment at its start, so both are set
    // just before and undone right after.
    use_home(s.home);
    ::setenv("GH2_BIND_ADDR", s.address.c_str(), 1);
    s.process = plat::process_start("\"" + program + "\" \"" + file.string() + "\"");
    ::unsetenv("GH2_BIND_ADDR");
    use_home(root_.path());
    // A failed assertion leaves only start_all; seats not yet started keep a null process, which
    // wait_all and kill pass over.
    ASSERT_NE(s.process, nullptr) << s.name;
    // One at a time, so the seats are taken in order.
    const std::string mark = k == 0 ? "hosting" : "seat " + std::to_string(k) + ": joined";
    ASSERT_TRUE(wait_for_log(s, mark, kHostStartMs)) << log_of(s);
  }
}

bool NetplayTest::wait_all(int realMs) {
  // One deadline for all seats together, not one for each.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
  for (Seat& s : seats_) {
    while (s.process && !plat::process_exited(s.process)) {
      if (std::chrono::steady_clock::now() >= end) {
        for (Seat& other : seats_) kill(other);
        return false;
      }
      plat::process_wait(s.process, 50);
    }
    // After a timeout, the seats not reached here keep exit code -1.
    if (s.process) s.exitCode = plat::process_exit_code(s.process);
  }
  return true;
}

void NetplayTest::kill(Seat& seat) {
  if (!seat.process || plat::process_exited(seat.process)) return;
  ::kill(plat::process_id(seat.process), SIGKILL);
  // Waits for the end, so a later check finds the process gone; the handle stays open for the
  // destructor.
  plat::process_wait(seat.process, 5000);
}

std::string NetplayTest::log_of(const Seat& seat) const { return read_text(seat.log()); }

std::string NetplayTest::result_shown(const Seat& seat) const {
  const std::string log = log_of(seat);
  const std::string mark = "shows the result ";
  const size_t at = log.find(mark);
  return at == std::string::npos ? "" : log.substr(at + mark.size(), 8);
}

std::string NetplayTest::compare_digests() const {
  std::vector<std::string> names;
  std::vector<Fields> digests;
  for (const Seat& s : seats_) {
    // A seat without a digest, such as one killed in battle, is left out instead of showing
    // "(none)" for every field. With fewer than two digests the result is "".
    if (!std::filesystem::exists(s.digest())) continue;
    names.push_back(s.name);
    digests.push_back(read_fields(s.digest()));
  }
  return desync_report(names, digests);
}

std::string NetplayTest::compare_traffic() const {
  std::vector<std::string> names;
  std::vector<std::filesystem::path> records;
  for (const Seat& s : seats_) names.push_back(s.name);
  // No seat is left out here: a missing record reads as empty, and messages sent to that seat then
  // show as "received none".
  for (const Seat& s : seats_) records.push_back(s.digest().string() + ".traffic");
  std::string report = traffic_report(names, records);
  if (report.empty()) return report;
  // The raw records are added only when something differs, to help find the cause.
  for (const auto& r : records) report += "-- " + r.string() + "\n" + read_text(r);
  return report;
}

long NetplayTest::battle_messages_sent() const {
  long total = 0;
  for (const Seat& s : seats_) {
    std::istringstream lines(read_text(s.digest().string() + ".traffic"));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream w(line);
      std::string kind;
      int seat = -1;
      long count = 0;
      // Only lines of the form "battle seat count" add up; a line whose numbers don't parse is
      // passed over.
      if (w >> kind >> seat >> count && kind == "battle") total += count;
    }
  }
  return total;
}

std::string NetplayTest::refused_in_battle(const Seat& seat) const {
  const std::string log = log_of(seat);
  const size_t start = log.find("the battle starts");
  std::string lines;
  // If the battle never started, the whole log is searched.
  std::istringstream rest(start == std::string::npos ? log : log.substr(start));
  for (std::string line; std::getline(rest, line);)
    if (line.find(" refused") != std::string::npos) lines += line + "\n";
  return lines;
}

std::string NetplayTest::state_check_differences(const Seat& seat) const {
  std::string lines;
  std::istringstream log(log_of(seat));
  for (std::string line; std::getline(log, line);)
    if (line.find("state check at second") != std::string::npos) lines += line + "\n";
  return lines;
}

int NetplayTest::state_checks_compared(const Seat& seat) const {
  const std::string log = log_of(seat);
  const std::string mark = "state checks compared ";
  const size_t at = log.find(mark);
  // std::atoi stops at the first character after the digits, so the rest of the log does no harm.
  return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + mark.size());
}

}  // namespace netplaytest
