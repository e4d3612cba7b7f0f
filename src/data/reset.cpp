/*
 * Puts the state kept by the data library back to its start by calling the reset function of one
 * part after another, and zeroes formationTableBuilt directly. For scripts this restores both
 * loops to their defaults and makes the next Open work out the program folder again.
 */
#include "data/reset.h"

#include "data/anim_cache.h"
#include "data/battle_pictures.h"
#include "data/data_location.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/level_file.h"
#include "data/level_load.h"
#include "data/level_tables.h"
#include "data/lib_sprite.h"
#include "data/load_progress.h"
#include "data/map_graphics.h"
#include "data/script_stream.h"
#include "data/system_command.h"
#include "data/unit_graphics.h"
#include "data/unit_type.h"

void reset_data_state() {
  reset_lib_holders();
  reset_lib_sprite_report();
  reset_script_loops();
  reset_script_folder();
  reset_data_location();
  reset_unit_windows();
  reset_unit_template();
  reset_anim_cache();
  reset_level_tables();
  reset_level_graphics();
  reset_battle_pictures();
  reset_level_trailer();
  formationTableBuilt = 0;
  reset_load_progress_position();
  reset_chosen_folder();
  reset_data_hooks();
}
