// Every option of the options screen changed, the game closed and started again: every value is
// kept.
#include "paths.h"

namespace play {

TEST_F(Walk, every_option_changed_is_kept_across_a_restart) {
  walk([&] {
    paths::to_main_menu(seat());
    click(buttons::optionen);
    hover(buttons::resting);
    see(screens::options);
    // Zustand shows only with Reichsmarken, and Reichsmarken only with Lebensbalken: those three are
    // switched from the dependent one up, so that each click changes its own text.
    for (int i : {8, 7, 5, 0, 1, 2, 3, 4, 6, 9, 10})
      click_and_see_change(buttons::option_switch(i), buttons::option_switch_text(i),
                           "option switch " + std::to_string(i + 1));
    click(buttons::music_slider_at(600));
    click(buttons::effects_slider_at(400));
    hover(buttons::resting);
    see({"options_changed", screens::options.probes, {}, true, false});
    click(buttons::options_zurueck);
    click(buttons::spiel_beenden);
    hover(buttons::resting);
    see(screens::quit_question);
    click(buttons::question_ok);
    seat().expect_closed("Spiel beenden after the options", 30s);

    paths::to_main_menu(seat());
    click(buttons::optionen);
    hover(buttons::resting);
    see({"options_kept_after_a_restart", screens::options.probes, {}, true, false, 0.003, "options_changed"});
  });
}

}  // namespace play
