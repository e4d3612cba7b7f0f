// A battle saved with the game's key, the game closed and started again, the save loaded from the
// options: the battle goes on.
#include <signal.h>

#include "paths.h"

namespace play {

TEST_F(Walk, a_battle_saved_and_loaded_after_a_restart_goes_on_where_it_was) {
  walk([&] {
    paths::to_deployment(seat());
    click(buttons::deployment_start);
    hover(buttons::battle_resting);
    see(screens::battle);
    press("space");
    see(screens::battle_paused);
    chord({"Control_L", "s"});
    see(screens::save_dialog);
    type("walk");
    // The chooser takes its name with its button; Return types nothing into it. The battle goes on
    // after the save, as after every system command: Space pauses it again.
    click(buttons::file_chooser_confirm);
    hover(buttons::battle_resting);
    press("space");
    see(screens::battle_paused);
    seat().close_by_signal(SIGTERM, "SIGTERM in the saved battle");

    paths::to_main_menu(seat());
    click(buttons::optionen);
    hover(buttons::resting);
    see(screens::options);
    click({512, 520});  // "Laden"
    see(screens::load_dialog);
    click(buttons::file_chooser_first_row);  // the one save
    click(buttons::file_chooser_confirm);
    hover(buttons::battle_resting);
    press("space");
    see(screens::battle_loaded);
  });
}

}  // namespace play
