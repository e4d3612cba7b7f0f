#include "editor/ui/dialog_dispatch.h"

#include "editor/ui/dialog_formation.h"
#include "editor/ui/dialog_level_info.h"
#include "editor/ui/dialog_level_size.h"
#include "editor/ui/dialog_marked_cells.h"
#include "editor/ui/dialog_object_properties.h"
#include "editor/ui/dialog_options.h"
#include "editor/ui/dialog_special_effects.h"
#include "editor/ui/dialog_tile_properties.h"
#include "editor/ui/dialog_unit_properties.h"

int run_editor_dialog(int32_t dialog) {
  switch (dialog) {
    case 106: return run_unit_properties_dialog();
    case 108: return run_object_properties_dialog();
    case 109: return run_tile_properties_dialog();
    case 110: return run_marked_cells_dialog();
    case 117: return run_level_size_dialog();
    case 118: return run_options_dialog();
    case 134: return run_level_info_dialog();
    case 135: return run_formation_dialog();
    case 149: return run_special_effects_dialog();
    default: return 0;
  }
}
