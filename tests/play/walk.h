// A walk: the game started on a fresh copy of the demo data set, in a real window on an X display of
// its own, played by a player's input and checked by what it shows. Each screen it meets is waited
// for by its probe regions and then compared with its golden picture (`golden/<name>.png`), with
// masks where the picture moves; a mismatch ends the walk naming the screen and leaves the shot and
// a difference picture in the walk's output folder.
//
//   TEST_F(Walk, single_battle) {
//     walk([&] {
//       start();
//       see(screens::main_menu);
//       click(buttons::einzelspiel);
//       ...
//     });
//   }
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game_process.h"
#include "picture.h"
#include "x_display.h"

namespace play {

using namespace std::chrono_literals;

// The runner's command line (play_main.cpp).
struct Config {
  std::filesystem::path game;      // the gh2 program
  std::filesystem::path demodata;  // the demo data set's generator
  std::filesystem::path netforum;  // the stand-in lobby server
  std::filesystem::path editor;    // the level editor (empty when it is not built)
  std::filesystem::path set;       // the generated set, copied for each walk (written when missing)
  std::filesystem::path golden;    // the golden pictures
  std::filesystem::path out;       // shots and difference pictures of failed checks, the games' logs
  std::string display;             // a display to play on instead of an Xvfb of the walk's own
  bool updateGolden = false;       // write what each screen shows as its golden picture
  int pauseMs = 0;                 // a pause after each input, to watch a walk
};
Config& config();

struct Point {
  int x, y;
};

// A screen of the game as a walk expects to see it; coordinates are the window's.
struct Screen {
  std::string name;              // of its golden picture and of its step in messages
  std::vector<Rect> probes;      // what tells this screen from the others
  std::vector<Rect> masks = {};  // what moves: animations, the clock, a blinking caret
  bool fillsWindow = true;       // its picture reaches every edge of the window (no black band)
  bool newBackground = true;     // it draws its own background over the screen before it
  double tolerance = 0.003;      // share of the compared pixels that may differ from the golden
  std::string golden = {};       // the golden picture's name when it is another step's (else `name`)
};

// One game on one display: its home, process, window, devices and eyes.
class Seat {
 public:
  Seat(std::string label, std::filesystem::path folder);
  ~Seat();
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  // Starts the game with these command-line words in its folder of the set, as scripts/run does,
  // and waits for its window. `env` adds to the environment (GH2_BIND_ADDR, …); `program` starts
  // another of our programs there instead of the game (the editor).
  void start(std::vector<std::string> words = {"window"}, std::vector<std::pair<std::string, std::string>> env = {},
             const std::filesystem::path& program = {});
  // A program of several windows (the editor's dialogs and palettes): waits until a window of the
  // program with this title shows and makes it the one that pictures, points and keys refer to,
  // until it goes or `look_at_main` turns back to the program's largest window. With `keys`, also
  // waits until the window takes the keyboard's input (a dialog, not a tool window), so that no
  // key typed into it is lost.
  void look_at(const std::string& title, std::chrono::seconds limit = 30s, bool keys = true);
  void look_at_main();
  // Waits until the screen shows (its probes match its golden picture), then checks the whole
  // picture, and the edges and background unless the screen says otherwise.
  void see(const Screen& screen, std::chrono::seconds limit = 90s);
  // The input of a player: pointer moves to a point of the window, clicks, keys (X keysym names).
  void hover(Point p);
  void click(Point p, int button = 1);
  // The left button pressed at `from`, moved to `to` in ten steps and released there.
  void drag(Point from, Point to);
  // A click whose effect shows in `region` (a switch's text, a field): waits until the region's
  // pixels change, and fails the step when they do not within the limit (a lost click).
  void click_and_see_change(Point p, Rect region, const std::string& step, std::chrono::seconds limit = 20s);
  // Waits until `band` shows one colour that is not black, as a frame of a film of fading colours
  // does; fails the step when no such frame shows within the limit.
  void see_film(const std::string& step, Rect band, std::chrono::seconds limit = 30s);
  void press(const std::string& keysym);
  void type(const std::string& text);
  // Keys held together: pressed in order, released in reverse ({"Control_L", "s"}).
  void chord(const std::vector<std::string>& keysyms);
  // Sends a signal and expects the game to end within `limit`, with status 0 and no report.
  void close_by_signal(int number, const std::string& step, std::chrono::milliseconds limit = 3s);
  // Expects the game to end on its own (after its quit was chosen) within `limit`, likewise.
  void expect_closed(const std::string& step, std::chrono::milliseconds limit = 3s);
  // The window's pixels now (empty when it is not shown).
  Picture picture();

  const std::filesystem::path& home() const { return home_; }
  const std::string& label() const { return label_; }
  GameProcess& process() { return game_; }
  // The game's window on the root window.
  Rect placement();

 private:
  void settle() const;
  bool probes_match(const Picture& shot, const Picture& golden, const Screen& screen) const;
  void check_whole(const Screen& screen, const Picture& golden);
  void check_edges(const Screen& screen, const Picture& shot);
  void check_background(const Screen& screen, const Picture& shot);
  void write_golden(const Screen& screen, std::chrono::seconds limit);
  [[noreturn]] void fail_screen(const Screen& screen, const std::string& what, const Picture& shot,
                                const Picture* golden);
  void end_checked(const std::string& step, std::chrono::milliseconds limit);

  std::string label_;
  std::filesystem::path out_;
  std::filesystem::path home_;
  std::unique_ptr<Xvfb> xvfb_;
  std::unique_ptr<XClient> x_;
  GameProcess game_;
  unsigned long window_ = 0;
  std::chrono::steady_clock::time_point lastClick_{};
  Picture lastShot_;
  std::string lastScreen_;
  bool started_ = false;
};

// Thrown by a failed step: ends the walk, reported as the test's failure.
struct WalkFailure {
  std::string step, message;
};

// The fixture: a walk with its first seat; `walk` runs the steps and reports how they ended.
class Walk : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Marks a step as failing today for a known fault, named by `why`: the walk then ends there as
  // an expected failure (the test is skipped with the reason), and fails if the step passes.
  void known_fault(const std::string& step, const std::string& why);
  // Runs the steps: a failed step fails the test, the marked step skips it.
  void walk(const std::function<void()>& steps);
  // A second game (for the network walks) on a display of its own.
  Seat& another_seat(const std::string& label);

  Seat& seat() { return *seats_.front(); }
  void start(std::vector<std::string> words = {"window"}) { seat().start(std::move(words)); }
  void see(const Screen& screen, std::chrono::seconds limit = 90s) { seat().see(screen, limit); }
  void hover(Point p) { seat().hover(p); }
  void click(Point p, int button = 1) { seat().click(p, button); }
  void click_and_see_change(Point p, Rect region, const std::string& step) {
    seat().click_and_see_change(p, region, step);
  }
  void press(const std::string& keysym) { seat().press(keysym); }
  void type(const std::string& text) { seat().type(text); }
  void chord(const std::vector<std::string>& keysyms) { seat().chord(keysyms); }

 private:
  std::filesystem::path folder_;
  std::vector<std::unique_ptr<Seat>> seats_;
};

// Called by every check: a failure of the step marked as a known fault ends the walk as expected;
// the marked step passing is a failure of its own (the mark must go).
[[noreturn]] void fail_step(const std::string& step, const std::string& message);
void step_passed(const std::string& step);

}  // namespace play
