/*
 * Puts the control modules back to their starting state by calling their resets in one fixed
 * sequence, the hooks last. State such as the siege throttle and the beam rotation lives in
 * globals and would otherwise carry over, so a module gaining such state needs its reset here.
 */
#include "battle/control/reset.h"

#include "battle/control/ai_pass.h"
#include "battle/control/event_table.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/map_tick.h"
#include "battle/control/mission_opcodes.h"
#include "battle/control/particle_emitters.h"
#include "battle/control/particle_pool.h"
#include "battle/control/player_loot.h"
#include "battle/control/player_table.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/siege.h"
#include "battle/control/spell_flying.h"
#include "battle/control/world_clock.h"

void reset_control_state() {
  reset_ai_pass();
  reset_player_table();
  reset_referee();
  reset_player_loot();
  reset_realm_hostility();
  reset_world_clock();
  reset_event_table();
  reset_mission_state();
  reset_siege_throttle();
  reset_map_tick();
  clear_particle_pool();
  reset_emitter_tables();
  reset_beam_rotation();
  reset_control_hooks();
}
