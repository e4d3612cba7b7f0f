/*
 * Defines the shared frame state, resizes its picture along with the view's cell counts, and
 * restores its start values.
 */
#include "editor/editor_frame_state.h"

#include <algorithm>

#include "editor/view_grid.h"

EditorFrameState editorFrame;
int32_t ctrlHeld;

void resize_view_buffer(int32_t width, int32_t height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  editorFrame.viewBuffer.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  editorFrame.viewBufferWidth = width;
  editorFrame.viewBufferHeight = height;
  // Integer division drops a partly visible cell.
  viewColumns = width / kCellPixelWidth;
  viewRows = height / kCellPixelHeight;
}

void reset_editor_frame() {
  editorFrame = EditorFrameState{};
  ctrlHeld = 0;
}
