#include "editor/ui/dialog_dispatch.h"

#include "editor/ui/dialog_copy_fields.h"
#include "editor/ui/dialog_event_edit.h"
#include "editor/ui/dialog_fill_type.h"
#include "editor/ui/dialog_find_library_number.h"
#include "editor/ui/dialog_overlays.h"
#include "editor/ui/dialog_selection_type.h"
#include "editor/ui/dialog_transition_choice.h"
#include "editor/ui/map_view_menus.h"
#include "editor/ui/object_type_editor.h"
#include "editor/ui/tile_type_editor.h"

int run_editor_dialog(int32_t dialog) {
  switch (dialog) {
    case 112: return run_selection_type_dialog(PaletteKind::tiles);
    case 113: return run_selection_type_dialog(PaletteKind::objects);
    case 119: return run_object_type_editor();
    case 120: return run_tile_type_editor();
    case 123: return run_selection_type_dialog(PaletteKind::units);
    case 127: return run_fill_type_dialog();
    case 129: return run_overlays_dialog();
    case 136: return run_transition_choice_dialog();
    case 139: return run_find_tile_dialog();
    case 140: return run_find_object_dialog();
    case 152: return run_copy_fields_dialog();
    case kDialogTileEvent: return run_event_edit_dialog(EventDialogKind::TileEvent);
    case kDialogTroopOrders: return run_event_edit_dialog(EventDialogKind::TroopOrders);
    default: return 0;
  }
}
