#include "editor/ui/reset.h"

#include "editor/ui/document_commands.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/hooks.h"
#include "editor/ui/magnet_editor.h"
#include "editor/ui/map_view_mouse.h"
#include "editor/ui/overview_window.h"

void reset_editor_ui_state() {
  set_frame_view(nullptr);
  reset_main_frame();
  reset_editor_ui_hooks();
  reset_map_view_mouse();
  close_overview();
  reset_document_commands();
  reset_magnet_editor();
}
