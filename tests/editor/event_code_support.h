// Helpers of the event code tests: byte strings written as lists, the message boxes shown, and the
// fixture that resets the editor and records messages.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/reset.h"
#include "platform/testing/dialog_recorder.h"
#include "support/testsupport.h"

namespace gh2test {

using Bytes = std::vector<uint8_t>;

// Bytes from a list of byte values; text pieces are appended with `+ text("...")`.
inline Bytes bytes(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) b.push_back(static_cast<uint8_t>(v));
  return b;
}
inline Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The texts of the message boxes shown so far.
inline std::vector<std::string> shown_messages() {
  std::vector<std::string> texts;
  for (const plat::MessageBoxCall& call : plat::dialog_message_boxes()) texts.push_back(call.text);
  return texts;
}

class EventCodeTest : public ::testing::Test {
 protected:
  ResetState state{reset_editor_state};
  DialogRecorder dialogs;
};

}  // namespace gh2test
