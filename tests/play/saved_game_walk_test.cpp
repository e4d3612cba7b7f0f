// A battle saved with the game's key, the game closed and started again, the save loaded: the
// battle goes on where it was.
#include <signal.h>

#include "paths.h"

namespace play {

TEST_F(Walk, a_battle_saved_and_loaded_after_a_restart_goes_on_where_it_was) {
  known_fault("save_dialog",
              "the dialog's picture has the paused battle round it unmasked (troops differ run to run), and once "
              "\"walk\" was typed and Return pressed no save was written (the load dialog's list stays empty); not "
              "looked into yet");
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
    press("Return");
    see(screens::battle_paused);
    seat().close_by_signal(SIGTERM, "SIGTERM in the saved battle");

    paths::to_main_menu(seat());
    click(buttons::optionen);
    hover(buttons::resting);
    see(screens::options);
    click({512, 520});  // "Laden"
    see({"load_dialog", {{200, 80, 400, 320}}, {}, true, false});
    click({300, 200});  // the one save
    press("Return");
    see(screens::battle_paused);
  });
}

}  // namespace play
