#include "editor/ui/dialog_dispatch.h"

#include "editor/ui/dialog_event_edit.h"
#include "editor/ui/map_view_menus.h"

int run_editor_dialog(int32_t dialog) {
  switch (dialog) {
    case kDialogTileEvent: return run_event_edit_dialog(EventDialogKind::TileEvent);
    case kDialogTroopOrders: return run_event_edit_dialog(EventDialogKind::TroopOrders);
    default: return 0;
  }
}
