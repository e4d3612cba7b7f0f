// The play-through runner: GoogleTest with the walks' own options.
//   test_play --game=PROGRAM --demodata=GENERATOR --netforum=SERVER --set=FOLDER --golden=FOLDER --out=FOLDER
//             [--editor=PROGRAM] [gtest options]
// From the environment, for a walk run by hand: GH2_PLAY_DISPLAY (play on that display, say a
// visible one, instead of an Xvfb of the walk's own), GH2_PLAY_PAUSE_MS (a pause after each input,
// to follow it) and GH2_PLAY_UPDATE_GOLDEN=1 (write what each screen shows as its golden picture).
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "walk.h"

namespace {

bool take(const char* arg, const char* name, std::filesystem::path& into) {
  const size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
  into = arg + n + 1;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  play::Config& c = play::config();
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!(take(a, "--game", c.game) || take(a, "--demodata", c.demodata) || take(a, "--netforum", c.netforum) ||
          take(a, "--editor", c.editor) || take(a, "--set", c.set) || take(a, "--golden", c.golden) ||
          take(a, "--out", c.out))) {
      std::fprintf(stderr, "test_play: unknown option %s\n", a);
      return 2;
    }
  }
  const bool listing = ::testing::GTEST_FLAG(list_tests);
  if (!listing && (c.game.empty() || c.demodata.empty() || c.netforum.empty() || c.set.empty() || c.golden.empty() ||
                   c.out.empty())) {
    std::fprintf(stderr, "test_play: --game, --demodata, --netforum, --set, --golden and --out are needed\n");
    return 2;
  }
  if (const char* d = std::getenv("GH2_PLAY_DISPLAY"); d && *d) c.display = d;
  if (const char* p = std::getenv("GH2_PLAY_PAUSE_MS"); p && *p) c.pauseMs = std::atoi(p);
  if (const char* u = std::getenv("GH2_PLAY_UPDATE_GOLDEN"); u && *u && std::strcmp(u, "0") != 0) c.updateGolden = true;
  return RUN_ALL_TESTS();
}
