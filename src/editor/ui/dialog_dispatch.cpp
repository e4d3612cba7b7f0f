#include "editor/ui/dialog_dispatch.h"

#include "editor/ui/dialog_find_library_number.h"
#include "editor/ui/object_type_editor.h"
#include "editor/ui/tile_type_editor.h"

int run_editor_dialog(int32_t dialog) {
  switch (dialog) {
    case 119: return run_object_type_editor();
    case 120: return run_tile_type_editor();
    case 139: return run_find_tile_dialog();
    case 140: return run_find_object_dialog();
    default: return 0;
  }
}
