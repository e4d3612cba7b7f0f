// Every option of the options screen changed, the game closed and started again: every value is
// kept.
#include "paths.h"

namespace play {

TEST_F(Walk, every_option_changed_is_kept_across_a_restart) {
  known_fault("options", "a 64 x 64 patch of the last pressed button and a second, stale cursor stay on the screen");
  walk([&] {
    paths::to_main_menu(seat());
    click(buttons::optionen);
    hover(buttons::resting);
    see(screens::options);
    for (int i = 0; i < 12; ++i) click(buttons::option_switch(i));
    click(buttons::music_slider_at(600));
    click(buttons::effects_slider_at(400));
    hover(buttons::resting);
    see({"options_changed", screens::options.probes, {}, true, false});
    click(buttons::options_zurueck);
    click(buttons::spiel_beenden);
    seat().expect_closed("Spiel beenden after the options");

    paths::to_main_menu(seat());
    click(buttons::optionen);
    hover(buttons::resting);
    see({"options_changed", screens::options.probes, {}, true, false});
  });
}

}  // namespace play
