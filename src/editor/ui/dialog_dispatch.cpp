/*
 * Maps a dialog number to the function that runs that dialog and passes its result back unchanged.
 * It keeps no state of its own.
 */
#include "editor/ui/dialog_dispatch.h"

#include "editor/ui/dialog_cell_effect.h"
#include "editor/ui/dialog_copy_fields.h"
#include "editor/ui/dialog_event_edit.h"
#include "editor/ui/dialog_fill_type.h"
#include "editor/ui/dialog_find_library_number.h"
#include "editor/ui/dialog_formation.h"
#include "editor/ui/dialog_level_info.h"
#include "editor/ui/dialog_level_size.h"
#include "editor/ui/dialog_marked_cells.h"
#include "editor/ui/dialog_object_properties.h"
#include "editor/ui/dialog_options.h"
#include "editor/ui/dialog_overlays.h"
#include "editor/ui/dialog_selection_type.h"
#include "editor/ui/dialog_tile_properties.h"
#include "editor/ui/dialog_transition_choice.h"
#include "editor/ui/dialog_unit_properties.h"
#include "editor/ui/map_view_menus.h"
#include "editor/ui/object_type_editor.h"
#include "editor/ui/tile_type_editor.h"

int run_editor_dialog(int32_t dialog) {
  // A new dialog needs its header above and a case here. The compiler rejects two equal case
  // values, so the named constants further down cannot coincide with a number already listed.
  switch (dialog) {
    case 106: return run_unit_properties_dialog();
    case 108: return run_object_properties_dialog();
    case 109: return run_tile_properties_dialog();
    case 110: return run_marked_cells_dialog();
    // Numbers 112, 113 and 123 open the same selection dialog, told apart only by the palette
    // kind.
    case 112: return run_selection_type_dialog(PaletteKind::tiles);
    case 113: return run_selection_type_dialog(PaletteKind::objects);
    case 117: return run_level_size_dialog();
    case 118: return run_options_dialog();
    case 119: return run_object_type_editor();
    case 120: return run_tile_type_editor();
    case 123: return run_selection_type_dialog(PaletteKind::units);
    case 127: return run_fill_type_dialog();
    case 129: return run_overlays_dialog();
    case 134: return run_level_info_dialog();
    // This one returns 0 however it ends, so its result does not tell whether a formation was
    // chosen.
    case 135: return run_formation_dialog();
    case 136: return run_transition_choice_dialog();
    case 139: return run_find_tile_dialog();
    case 140: return run_find_object_dialog();
    case 149: return run_cell_effect_dialog();
    case 152: return run_copy_fields_dialog();
    // Both event numbers share one dialog class; the kind decides which event of the cell is
    // edited.
    case kDialogTileEvent: return run_event_edit_dialog(EventDialogKind::TileEvent);
    case kDialogTroopOrders: return run_event_edit_dialog(EventDialogKind::TroopOrders);
    // An unknown number gives the same 0 as a cancelled dialog, so a caller cannot tell the two
    // apart.
    default: return 0;
  }
}
