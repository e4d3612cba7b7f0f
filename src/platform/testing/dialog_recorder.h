// The recorder of message boxes and debugger output: a dialog back end for tests. While it is
// installed, MessageBox shows nothing, records the call and returns the next scripted answer (the
// box's default answer when none is left), and OutputDebugString records. Safe on any thread.
// Held boxes stay open, as a box nobody clicks does, until released or cancelled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/dialog.h"

namespace plat {

struct MessageBoxCall {
  std::string text;
  std::string caption;
  uint32_t flags = 0;
};

// On: installs the recorder as the dialog back end; off: puts back the back end it replaced.
void dialog_record(bool on);
bool dialog_recording();
void dialog_script_answers(std::vector<int> answers);
std::vector<MessageBoxCall> dialog_message_boxes();
std::vector<std::string> dialog_debug_output();
// Forgets the recorded calls and the answers left.
void dialog_clear();
// On: every box waits, after it is recorded, until the boxes are released (off) or cancelled
// (cancel_message_boxes; the box then gives its closed answer).
void dialog_hold_boxes(bool on);
// How many held boxes are open now.
int dialog_open_boxes();

}  // namespace plat
