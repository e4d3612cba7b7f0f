/*
 * Returns the battle's troop code to its starting state by calling the resets of its modules one
 * after another, with the dice last. It keeps no state of its own, so a module that gains lasting
 * values must have its reset reached from here, or they carry over into the next battle.
 */
#include "battle/troops/reset.h"

#include "battle/troops/alarm.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/battle_group_scan.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/figure_set.h"
#include "battle/troops/formation_mover.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_queue.h"
#include "battle/troops/path_search.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/ranged_damage.h"
#include "battle/troops/sight.h"
#include "battle/troops/terrain_change.h"
#include "battle/troops/troop_tables.h"
#include "battle/troops/troop_tick.h"

void reset_troops_state() {
  reset_troop_tables();
  reset_troop_effects();
  reset_map_tables();
  reset_burn_marks();
  reset_effect_slots();
  reset_transition_tables();
  reset_path_work_maps();
  reset_path_search();
  pathRequests.Clear();
  // Only drops the view map pointers and zeroes the cursor and fade index; it does not free the
  // maps.
  reset_sight();
  reset_shot_scatter();
  reset_troop_tick();
  reset_battle_group_slots();
  reset_figure_set_speeds();
  reset_near_enemies();
  reset_formation_movement();
  reset_alarm();
  reset_troops_hooks();
  // The battle's dice start over as at program start, so a battle replayed after a reset plays alike.
  reset_battle_dice();
}
