/*
 * Brings the editor's global state back to its start values in one pass, by calling the reset,
 * clear, free or discard function of each part in turn. The two globals without such a call,
 * editedObjectType and editorPictureByteLimit, are assigned directly. Global state added to the
 * editor needs its own line here, or it would survive the reset.
 */
#include "editor/reset.h"

#include <limits>

#include "editor/cell_marks.h"
#include "editor/copied_cell.h"
#include "editor/dialog_cell_properties.h"
#include "editor/dialog_preview.h"
#include "editor/editor_data.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/editor_paths.h"
#include "editor/editor_picture.h"
#include "editor/fill_types.h"
#include "editor/game_tables.h"
#include "editor/hooks.h"
#include "editor/magnet_points.h"
#include "editor/minimap.h"
#include "editor/missing_data.h"
#include "editor/overview.h"
#include "editor/palette_state.h"
#include "editor/tool_selection.h"
#include "editor/transition_tool.h"
#include "editor/undo_store.h"
#include "editor/view_grid.h"
#include "editor/visibility_limit.h"
#include "editor/visible_magnets.h"

void reset_editor_state() {
  editorDoc.reset_startup();
  clear_cell_marks();
  clear_cell_redraw();
  reset_view_grid();
  reset_editor_paths();
  reset_editor_options();
  free_editor_data();
  reset_editor_hooks();
  reset_copy_buffer();
  reset_fill_types();
  reset_cell_dialogs();
  reset_editor_frame();
  clear_visible_magnets();
  free_dialog_preview();
  // Only the pointer is dropped; nothing is deleted through it here.
  editedObjectType = nullptr;
  reset_magnet_points();
  free_visibility_limit();
  reset_minimap();
  discard_undo_steps();
  reset_selection_rectangle();
  reset_transition_chain();
  reset_overview();
  reset_palette_state();
  reset_missing_data();
  // The largest size_t, so no byte count can exceed the limit.
  editorPictureByteLimit = std::numeric_limits<size_t>::max();
}
