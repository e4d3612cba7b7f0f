// The books of a battle run by the game's own wiring: who won, what each player lost, what was shot
// and cast, how many orders the computer players gave and how many frames were drawn.
//
// Most books are read from where the game keeps them: the referee (decision, results, the figures
// it booked as lost), the player table (players and their controllers), the troop and figure tables
// (losses as the figure lists show them, ammunition) and the battle loop (frames). What the game
// keeps nowhere the tool counts itself, through wrappers around the wired hooks: the orders the
// computer players give (decisions of their troop AI after which the troop has a new state, target
// or move target), the abilities cast through battle control, and the samples the sound library
// starts (its observer). The counters are atomics: the control and timer threads count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace battlegen {

struct PlayerBooks {
  int player = 0;        // index of the player table
  int controllerId = 0;  // 1 the idle side, 2.. computer players
  int realm = 0;
  int troops = 0;         // troops of the player in the tables
  int troopsLost = 0;     // of them without a living figure
  int figures = 0;        // figures listed by its troops
  int figuresLost = 0;    // of them no longer living
  int refereeLosses = 0;  // figures of its troops that the referee booked as lost
  bool won = false;
};

// What the troops of one unit type did: spells cast, shots made, fights the computer players sent
// them into (their troop AI turned them to hand-to-hand, shooting or casting).
struct TypeDeeds {
  int unitType = 0;
  std::string name;  // the first troop's, else its type's in the unit archive; UTF-8
  int troops = 0;
  int spells = 0;
  int shots = 0;
  int fights = 0;
};

struct BattleBooks {
  bool decided = false;  // the referee decided the battle
  int seconds = 0;       // game clock seconds when the run ended
  std::vector<PlayerBooks> players;
  int shots = 0;                 // rounds of ammunition spent (every shot spends one)
  int spells = 0;                // abilities cast through battle control
  int aiOrders = 0;              // orders given by the computer players
  int frames = 0;                // frames the battle loop drew
  int sounds = 0;                // samples the sound library started
  std::vector<TypeDeeds> types;  // by unit type, in type order
  uint64_t digest = 0;           // battle_digest() when the run ended
  bool saveMissing = false;      // threaded and paced: a save was asked for and not written
};

// Wraps the wired hooks that the counters watch; call after wire_game_hooks (again after hooks were
// reset). Wrapping twice changes nothing.
void install_book_counters();

// What a run's books are measured from: the counters, the frame counter and every figure's
// ammunition when the run starts.
struct RunStart {
  std::vector<int> typeSpells, typeFights;  // by unit type
  int spells = 0;
  int aiOrders = 0;
  int frames = 0;
  int sounds = 0;
  std::vector<int> ammo;  // by figure number
};
RunStart run_start();

// The books of a run from `start` to now: the tables as they stand, the counts since the start.
BattleBooks read_books(const RunStart& start);

// A digest of the battle as it stands: every troop's owner, state, morale and living figures, every
// figure's troop, cell, map pixel, facing, hit points and ammunition, the game clock's seconds and
// the dice's state. What only the drawing changes (animation phases) does not count, so two runs
// that played the same battle show the same digest, however many frames each drew.
uint64_t battle_digest();

// The outcome line, one line a player, the totals, one line a unit type and the digest.
std::string format_books(const BattleBooks& books);

}  // namespace battlegen
