// What the frame's editing state asks of the windows that show it. The main frame installs itself as
// the view while it exists; before that, and in tests of the state alone, a view that does nothing
// (or a recording one) stands in. All calls come from the editor's one thread.
#pragma once

#include <cstdint>
#include <string>

class FrameView {
 public:
  virtual ~FrameView() = default;
  // The toolbar buttons, menu checks and tool windows follow the frame state again.
  virtual void refresh() {}
  virtual void repaint_map_view() {}
  virtual void repaint_minimap() {}
  // Asks to close the main window (the close question follows).
  virtual void post_close() {}
  // Text of status bar part 0, 1 or 2 (code page 1252).
  virtual void set_status_text(int32_t, const std::string&) {}
  // The main window's title (code page 1252).
  virtual void set_title(const std::string&) {}
  // (Re)starts the autosave timer from autosave_interval_ms().
  virtual void restart_autosave_timer() {}
  // The mouse cursor in screen coordinates.
  virtual void cursor_position(int32_t& x, int32_t& y) { x = y = -1; }
};

// The view in use; never null.
FrameView& frameView();
// Installs a view (nullptr: the one that does nothing). The view must outlive its use.
void set_frame_view(FrameView* view);

// Restarts the autosave timer of the main window (the options dialog calls it after OK).
void set_autosave_timer();
