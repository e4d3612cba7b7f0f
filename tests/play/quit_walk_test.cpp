// Quitting the game as a player does, from every screen: by the menu or Esc where the screen has
// it, and by SIGTERM; the game ends within 3 s with status 0 and no sanitizer report.
#include <signal.h>

#include "paths.h"

namespace play {

TEST_F(Walk, quit_from_the_main_menu_by_its_button) {
  walk([&] {
    paths::to_main_menu(seat());
    click(buttons::spiel_beenden);
    hover(buttons::resting);
    see(screens::quit_question);
    click(buttons::question_ok);
    seat().expect_closed("Spiel beenden in the main menu");
  });
}

TEST_F(Walk, quit_from_the_main_menu_by_sigterm) {
  walk([&] {
    paths::to_main_menu(seat());
    seat().close_by_signal(SIGTERM, "SIGTERM in the main menu");
  });
}

TEST_F(Walk, quit_from_a_modal_dialog_by_sigterm) {
  walk([&] {
    paths::to_main_menu(seat());
    click(buttons::kampagne);
    hover(buttons::resting);
    see(screens::campaign_menu);
    click(buttons::neue_kampagne);
    hover(buttons::easy_difficulty);
    hover(buttons::resting);
    see(screens::difficulty);
    seat().close_by_signal(SIGTERM, "SIGTERM in the difficulty dialog");
  });
}

TEST_F(Walk, quit_from_the_army_camp_by_sigterm) {
  walk([&] {
    paths::to_army_camp(seat());
    seat().close_by_signal(SIGTERM, "SIGTERM in the army camp");
  });
}

TEST_F(Walk, quit_from_the_deployment_by_sigterm) {
  walk([&] {
    paths::to_deployment(seat());
    seat().close_by_signal(SIGTERM, "SIGTERM in the deployment");
  });
}

TEST_F(Walk, quit_from_the_battle_by_sigterm) {
  walk([&] {
    paths::to_deployment(seat());
    click(buttons::deployment_start);
    hover(buttons::battle_resting);
    see(screens::battle);
    seat().close_by_signal(SIGTERM, "SIGTERM in the battle");
  });
}

}  // namespace play
