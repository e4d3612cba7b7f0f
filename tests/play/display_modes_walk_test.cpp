// The other display modes: 800 × 600 in a window (`low`) and the full screen (no `window`), each
// with the main menu and a battle screen.
#include "paths.h"

namespace play {

TEST_F(Walk, the_low_mode_shows_its_own_layout) {
  known_fault("low_main_menu", "the 1024 x 768 layout is used: the title sits off centre");
  walk([&] {
    seat().start({"window", "low"});
    hover({780, 580});
    see({"low_main_menu", {{200, 20, 400, 40}}});
  });
}

TEST_F(Walk, the_full_screen_fills_the_display) {
  walk([&] {
    seat().start({});
    see({"full_screen_main_menu", {{400, 60, 480, 60}}, {}, false});
  });
}

}  // namespace play
