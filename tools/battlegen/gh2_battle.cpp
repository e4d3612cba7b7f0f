// Runs one battle of a level with the game's own wiring, threads and loops, every side played by the
// computer (or one left idle), and prints the outcome and the books:
//
//   gh2_battle LEVEL.gh2 [--seconds N] [--seed N] [--idle-side P] [--screenshot-every N]
//              [--save-at S FILE] [--load FILE] [--real-time]
//
// In a window when a display is there, headless otherwise (GH2_HEADLESS=1). In a window the battle
// runs at the game's pace; headless its threads meet at pass boundaries (paced, battle_drivers.h),
// so the same level and seed give the same books and digest on every run, also across a save and a
// load, unless --real-time asks for the game's pace. The data folders come from the settings store
// of $GH2_HOME, as for the game ("gh2_mktestdata battle DIR" writes a data set and a level).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "battlegen/battle_books.h"
#include "battlegen/battle_drivers.h"
#include "battlegen/battle_start.h"
#include "core/shutdown.h"
#include "platform/platform.h"
#include "programs/gh2/wire_hooks.h"

namespace {

struct Arguments {
  std::string level;
  std::string load;
  bool realTime = false;
  battlegen::RunOptions run;
  battlegen::StartOptions start;
};

bool number(const char* text, long lo, long hi, long* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end != 0 || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool parse(int argc, char** argv, Arguments* a) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    const bool more = i + 1 < argc;
    long v = 0;
    if (word == "--seconds" && more && number(argv[++i], 1, 1000000, &v)) {
      a->run.seconds = static_cast<int>(v);
    } else if (word == "--seed" && more && number(argv[++i], 0, 0xFFFFFFFFL, &v)) {
      a->run.seed = a->start.seed = static_cast<uint32_t>(v);
    } else if (word == "--idle-side" && more && number(argv[++i], 0, 3, &v)) {
      a->start.idleSide = static_cast<int>(v);
    } else if (word == "--screenshot-every" && more && number(argv[++i], 1, 1000000, &v)) {
      a->run.screenshotEvery = static_cast<int>(v);
    } else if (word == "--save-at" && i + 2 < argc && number(argv[i + 1], 0, 1000000, &v)) {
      a->run.saveAt = static_cast<int>(v);
      a->run.saveFile = argv[i + 2];
      i += 2;
    } else if (word == "--real-time") {
      a->realTime = true;
    } else if (word == "--load" && more) {
      a->load = argv[++i];
    } else if (word.rfind("--", 0) != 0 && a->level.empty()) {
      a->level = word;
    } else {
      return false;
    }
  }
  return !a->level.empty() || !a->load.empty();
}

int run(const Arguments& a) {
  if (!battlegen::start_program("window")) {
    std::fprintf(stderr, "gh2_battle: the game's start-up failed (are the data folders set?)\n");
    return 1;
  }
  const bool started = a.load.empty() ? battlegen::start_level_battle(a.level, a.start)
                                      : battlegen::start_saved_battle(a.load, a.start.seed);
  if (!started) {
    std::fprintf(stderr, "gh2_battle: the battle could not be started from %s\n",
                 a.load.empty() ? a.level.c_str() : a.load.c_str());
    return 1;
  }
  battlegen::enter_battle_mode();
  const bool paced = plat::platform_headless() && !a.realTime;
  const battlegen::BattleBooks books = paced ? battlegen::run_paced(a.run) : battlegen::run_threaded(a.run);
  std::fputs(battlegen::format_books(books).c_str(), stdout);
  battlegen::end_battle();
  if (books.saveMissing) {
    std::fprintf(stderr, "gh2_battle: the battle was not saved to %s\n", a.run.saveFile.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments a;
  if (!parse(argc, argv, &a)) {
    std::fprintf(stderr,
                 "usage: %s LEVEL.gh2 [--seconds N] [--seed N] [--idle-side P] [--screenshot-every N]\n"
                 "       [--save-at S FILE] [--load FILE] [--real-time]\n",
                 argv[0]);
    return 2;
  }
  plat::platform_init(argc, argv);
  wire_game_hooks();
  battlegen::install_book_counters();
  const int result = run(a);
  shutdown_game();
  plat::platform_shutdown();
  return result;
}
