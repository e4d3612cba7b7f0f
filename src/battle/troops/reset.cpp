#include "battle/troops/reset.h"

#include "battle/troops/burn_marks.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/terrain_change.h"
#include "battle/troops/troop_tables.h"

void reset_troops_state() {
  reset_troop_tables();
  reset_troop_effects();
  reset_map_tables();
  reset_burn_marks();
  reset_transition_tables();
  reset_troops_hooks();
}
