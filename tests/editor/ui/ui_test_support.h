// Support for the editor window tests: one QApplication for the test program (on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise), a frame view that records what the frame state
// asked of it, and window hooks that log each call as a short text.
#pragma once

#include <string>
#include <vector>

#include "editor/ui/frame_view.h"
#include "support/testsupport.h"

namespace uitest {

struct RecordingFrameView : FrameView {
  int refreshes = 0;
  int mapRepaints = 0;
  int minimapRepaints = 0;
  int closes = 0;
  std::string status[3];
  int32_t cursorX = 500, cursorY = 400;

  RecordingFrameView() { set_frame_view(this); }
  ~RecordingFrameView() override { set_frame_view(nullptr); }
  void refresh() override { ++refreshes; }
  void repaint_map_view() override { ++mapRepaints; }
  void repaint_minimap() override { ++minimapRepaints; }
  void post_close() override { ++closes; }
  void set_status_text(int32_t part, const std::string& text) override { status[part] = text; }
  void cursor_position(int32_t& x, int32_t& y) override {
    x = cursorX;
    y = cursorY;
  }
};

// Replaces every editorUiHooks entry that a command or key may call by one that appends its name
// (and argument) to hookLog, e.g. "undo", "dialog 110", "grow tile", "scroll 3", "palette objects -1".
// runDialog answers dialogAnswer.
void record_ui_hooks();
extern std::vector<std::string> hookLog;
extern int dialogAnswer;

// The editor and window state reset around a test, in a start folder of its own.
struct UiState {
  UiState();
  ~UiState();
  gh2test::ResetState state;
};

}  // namespace uitest
