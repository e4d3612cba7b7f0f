#include "editor/ui/editor_shutdown.h"

#include "editor/dialog_preview.h"
#include "editor/editor_data.h"
#include "editor/editor_ini.h"
#include "editor/ui/frame_state.h"

int shutdown_editor() {
  save_editor_ini();
  free_editor_data();
  editorFrame.viewBuffer.clear();
  editorFrame.viewBuffer.shrink_to_fit();
  free_dialog_preview();
  return 1;
}
