#include "battle/troops/reset.h"

#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

void reset_troops_state() {
  reset_troop_tables();
  reset_troop_effects();
  reset_map_tables();
}
