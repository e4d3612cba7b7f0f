// The battle world of the message targets: the game's own wiring (every hook points at its
// provider, so a message reaches battle control as in the game) and a small battle on a fresh level
// heap: a 16 x 16 map, three troops of three figures in rows 2, 4 and 6, a structure anchored at
// (8, 8) with its hit point holder, a tower site at (3, 3), a ford site at (4, 3), a bridge site at
// (5, 5) and room for more map objects.
#pragma once

#include <vector>

#include "battle/troops/map_tables.h"

namespace fuzz {

constexpr int kBattleSide = 16;

// Wires the game's hooks once per process.
void wire_game_once();

// Archives without entries for the ones a level load and unload open ("patch", "obj", "menu"), in
// the scratch folder, written once: with the scratch folder current (InScratch) each search ends
// there instead of walking every drive on each run.
void provide_level_archives();

// Builds the battle on construction and empties every table again on destruction.
class BattleWorld {
 public:
  BattleWorld();
  ~BattleWorld();
  BattleWorld(const BattleWorld&) = delete;
  BattleWorld& operator=(const BattleWorld&) = delete;

 private:
  std::vector<MapCell> cells_;
  std::vector<CellArea> areas_;
  std::vector<MapObject> objects_;
  std::vector<Complex> structures_;
};

}  // namespace fuzz
