// Formation troops on a text map for the formation mover, the figure steps and the way-finding,
// with recording fakes for what they call above the troop library: the referee's area counters
// and events, gold and loot, ITEM_FOUND, the message ticker, the language texts and event sounds.
#pragma once

#include <string>
#include <vector>

#include "battle/troops/formation_layout.h"
#include "battle/troops/hex_cell.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/path_costs.h"
#include "battle/troops/sight_rays.h"
#include "battle/troops/terrain_costs.h"
#include "movement_fixture.h"

struct FormationFakes {
  std::vector<std::string> calls;  // "area 3 counter 1 +1", "gold 0 +50", "ticker Ritter: Schwert gefunden 8", ...
  int itemEvents = 0;
  int tutorial = 0;
};
extern FormationFakes formationFakes;

class FormationTest : public MovementTest {
 protected:
  void SetUp() override;
  // A formation troop of `count` figures numbered from `first` standing in `formation` facing
  // `facing` with its leader on `leader`: idle, walking speed `speed`, no routes.
  Troop* formation_troop(int slot, int count, HexCell leader, int formation, int facing, int first, int speed = 20);
  // The cell where member m of the troop stands.
  HexCell cell_of_member(const Troop& t, int m) const;
  bool logged(const std::string& what) const;
  CellArea& area(int col, int row) { return cellAreas[cell(col, row)]; }
};
