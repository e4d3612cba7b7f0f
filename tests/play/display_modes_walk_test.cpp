// The start with its films, and the other display modes: 800 × 600 in a window (`low`) and the full
// screen (no `window`).
#include "paths.h"

namespace play {

// The logos and the intro film are stretched onto the band (0, 64)-(1024, 704) and fade their
// colours there before the main menu shows.
TEST_F(Walk, the_start_plays_the_logos_and_the_intro_film) {
  walk([&] {
    seat().start({"window"});
    seat().see_film("intro_films", {0, 64, 1024, 640});
    hover(buttons::resting);
    see(screens::main_menu);
  });
}

// At 800 x 600 the buttons follow the mode's scale (x and y times 800 / 1024); the titles are
// buttons too, and the options' sliders lie clear of the buttons.
TEST_F(Walk, the_low_mode_shows_its_own_layout) {
  walk([&] {
    seat().start({"window", "low"});
    hover({780, 580});
    see({"low_main_menu", {{200, 20, 400, 40}}});
    click({400, 347});  // "Optionen"
    hover({780, 580});
    see({"low_options", {{200, 20, 400, 40}, {80, 380, 640, 120}}, {}, true, false});
  });
}

TEST_F(Walk, the_full_screen_fills_the_display) {
  walk([&] {
    seat().start({});
    see({"full_screen_main_menu", {{400, 60, 480, 60}}, {}, false});
  });
}

}  // namespace play
