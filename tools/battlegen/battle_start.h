// The start of a battle without the menus: the game's own start-up steps (globals, main window,
// display, colour tables) and the battle start that the menus' level choice runs (battle archives
// and colour banks, the level load, the players from the level, the referee), for a level file or a
// saved battle. Every side of the level is a computer player unless one is left idle: that side
// gets the local player's controller id and so receives no orders.
#pragma once

#include <cstdint>
#include <string>

namespace battlegen {

// Controller ids of the players 0..3 when every side is computer-controlled: the AI step serves 2
// and 3; a third and fourth side get 4 and 1.
constexpr int kComputerIds[4] = {2, 3, 4, 1};
constexpr int kNoIdleSide = -1;

struct StartOptions {
  int idleSide = kNoIdleSide;  // player index (0..3) left without orders
  uint32_t seed = 1;           // the battle's dice and the C run time's generator of the starting thread
};

// The program's start-up as the game runs it before its menus: the command line words (`window`
// for a window of the mode's size, `sound` for no sound device), the globals and the unit archive,
// the main window, the display with its colour tables and the sound device. False when the globals
// or the window cannot be had; a missing display leaves the battle without frames.
bool start_program(const char* commandLine);

// Opens the battle archives ("grf", "art_grf", "sfx_grf") and fills the colour banks from them;
// false when one is missing or not valid.
bool open_battle_archives();

// The battle from a level file: archives, level, players, relations and the referee's forces. False
// (reported) when an archive or the level fails; nothing is left loaded then.
bool start_level_battle(const std::string& level, const StartOptions& options);

// The battle from a saved game: archives, then the save game's load. False when either fails.
bool start_saved_battle(const std::string& file, uint32_t seed);

// Puts the battle into game mode 2 with the view's ground to redraw and no fog of war (every side is
// watched); the loops may run.
void enter_battle_mode();

// Ends the battle as the menus' return does: game mode 1, the level unloaded.
void end_battle();

}  // namespace battlegen
