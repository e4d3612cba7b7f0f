// Where the debug labels sit in the frame: after the main pass and only while renderOptions bit 0
// asks for them; the cursor is redrawn before the late passes either way while it moved.
#include <string>
#include <vector>

#include "base/shared_flags.h"
#include "display/frame_present.h"
#include "view/battle_frame.h"
#include "view_fixture.h"

using namespace viewtest;

namespace {

class DebugLabelsFrameTest : public ViewTest {};

// The steps from the main pass to the late passes.
std::vector<std::string> between_main_and_late(const std::vector<std::string>& steps) {
  std::vector<std::string> out;
  bool inside = false;
  for (const std::string& s : steps) {
    if (s == "main") inside = true;
    if (inside) out.push_back(s);
    if (s == "late") break;
  }
  return out;
}

TEST_F(DebugLabelsFrameTest, LabelsFollowTheMainPassOnlyWhenAskedForAndTheCursorAlways) {
  struct Case {
    bool labels, cursorMoved;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {true, true, {"main", "labels", "cursor", "late"}},
      {false, true, {"main", "cursor", "late"}},
      {true, false, {"main", "labels", "late"}},
      {false, false, {"main", "late"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.labels << c.cursorMoved);
    reset_pass_recorder();
    open();
    renderOptions = c.labels ? static_cast<uint32_t>(RO_DEBUG_OVERLAY) : 0u;
    uiFlags = c.cursorMoved ? UF_CURSOR_REDRAW : 0u;
    harness->draw(1200, 1100);
    EXPECT_EQ(between_main_and_late(passes.steps), c.steps);
    TearDown();
  }
}

}  // namespace
