// The ways through the menus that several walks take, each ending on the screen it names.
#pragma once

#include "screens.h"

namespace play::paths {

// The game started in a window on its fresh data set, its logos played, the main menu shown
// (the pointer not moved yet).
inline void to_main_menu(Seat& s, std::vector<std::string> words = {"window"}) {
  s.start(std::move(words));
  // The pointer may stand anywhere when the game starts (where the last game left it): it rests
  // away from the buttons, so none is lit.
  s.hover(buttons::resting);
  s.see(screens::main_menu);
}

// Einzelspiel, with the first level of the list chosen.
inline void to_level_list(Seat& s) {
  to_main_menu(s);
  s.click(buttons::einzelspiel);
  s.click(buttons::first_level);
  s.hover(buttons::resting);
  s.see(screens::level_list);
}

// "Schlacht beginnen": the army camp of the chosen level.
inline void to_army_camp(Seat& s) {
  to_level_list(s);
  s.click(buttons::schlacht_beginnen);
  s.hover(buttons::resting);
  s.see(screens::army_camp);
}

// "Fertig" in the camp, with the level's army: the deployment.
inline void to_deployment(Seat& s) {
  to_army_camp(s);
  s.click(buttons::camp_fertig);
  s.hover(buttons::resting);
  s.see(screens::deployment);
}

}  // namespace play::paths
