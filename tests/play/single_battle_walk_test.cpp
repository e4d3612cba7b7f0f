// A single battle as a new player plays it: from the main menu through the level list, the army
// camp and the deployment into the battle, won or lost, to its evaluation and back.
#include "paths.h"

namespace play {

namespace {

// The battle's own keys, as the game's key table has them.
void developer_win(Seat& s) { s.chord({"Shift_L", "Control_L", "Alt_L", "s"}); }

// Into the battle from the deployment, where the level has placed every troop.
void start_battle(Seat& s) {
  paths::to_deployment(s);
  s.click(buttons::deployment_start);
  s.hover(buttons::battle_resting);
  s.see(screens::battle);
}

}  // namespace

TEST_F(Walk, a_single_battle_won_from_the_level_list_to_its_evaluation) {
  walk([&] {
    start_battle(seat());
    press("Escape");
    see(screens::battle_menu);
    press("Escape");
    developer_win(seat());
    see(screens::battle_won);
    click(buttons::message_ok);
    hover(buttons::resting);
    see(screens::evaluation);
    click(buttons::evaluation_weiter);
    hover(buttons::resting);
    see(screens::level_list);
  });
}

TEST_F(Walk, a_single_battle_given_up_from_its_menu_is_lost) {
  walk([&] {
    start_battle(seat());
    press("Escape");
    see(screens::battle_menu);
    // Ctrl+Q opens the menu's end page; "Beenden" ends the battle, and its evaluation follows.
    chord({"Control_L", "q"});
    see(screens::battle_quit_question);
    click(buttons::battle_beenden);
    hover(buttons::resting);
    see(screens::evaluation_lost);
  });
}

}  // namespace play
