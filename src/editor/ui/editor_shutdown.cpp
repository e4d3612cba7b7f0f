#include "editor/ui/editor_shutdown.h"

#include "editor/dialog_preview.h"
#include "editor/editor_data.h"
#include "editor/editor_ini.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/magnet_editor.h"
#include "editor/ui/tile_set_window.h"

int shutdown_editor() {
  // The tile set and magnet point windows store their edits as they go: before the data is freed.
  delete tile_set_window();
  delete magnet_editor_window();
  save_editor_ini();
  free_editor_data();
  editorFrame.viewBuffer.clear();
  editorFrame.viewBuffer.shrink_to_fit();
  free_dialog_preview();
  return 1;
}
