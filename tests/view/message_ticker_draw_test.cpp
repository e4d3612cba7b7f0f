/*
 * Checks the boxes drawn for message lines and for the pause notice. The drawFrameBox hook is
 * replaced by one that appends its arguments to boxes, so a test sets up the ticker, calls
 * draw_message_ticker() and compares the list, order included. SetUp empties boxes because it
 * outlives the single test.
 */
#include "view/message_ticker_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/reset.h"
#include "base/shared_flags.h"
#include "core/message_ticker.h"
#include "core/reset.h"
#include "support/testsupport.h"
#include "view/hooks.h"
#include "view/reset.h"

namespace {

struct Box {
  int32_t x0, y0, x1, y1, style, blend;
  bool operator==(const Box&) const = default;
};
std::vector<Box> boxes;

class MessageTickerDrawTest : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_view_state, reset_core_state, reset_base_state};
  void SetUp() override {
    boxes.clear();
    viewHooks.drawFrameBox = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t style, int32_t blend) {
      boxes.push_back({x0, y0, x1, y1, style, blend});
    };
  }
};

TEST_F(MessageTickerDrawTest, EachLineGetsABoxStackedUpwardsWithTheHighestIndexLowest) {
  messageTicker.Add(std::string(300, 'x').c_str(), -1);  // line 0, cut to 255 characters: 5 rows more
  messageTicker.Add("Zweite Zeile", -1);                 // line 1
  for (int i = 2; i < 5; ++i) messageTicker.Add("frei", -1);
  messageTicker.Add("Sechste", -1);  // line 5
  for (int i = 2; i < 5; ++i) messageTicker.Remove(i);
  draw_message_ticker();
  const std::vector<Box> expected{
      {10, 745, 330, 760, 3, 3},  // line 5
      {10, 720, 330, 735, 3, 3},  // line 1
      {10, 630, 330, 710, 3, 3},  // line 0: 15 + 13 x (255 / 43) high
  };
  EXPECT_EQ(boxes, expected);
}

TEST_F(MessageTickerDrawTest, WhilePausedOnlyThePauseBoxIsDrawnAndTheLinesComeBackAfter) {
  messageTicker.Add("Eine Zeile", -1);
  plat::flags_set(controlFlags, CF_PLAYER_PAUSE);
  draw_message_ticker();
  // One box although a line is waiting: the pause box takes the lowest place alone.
  EXPECT_EQ(boxes, std::vector<Box>({{10, 745, 330, 760, 3, 3}}));
  plat::flags_clear(controlFlags, CF_PLAYER_PAUSE);
  boxes.clear();
  draw_message_ticker();
  EXPECT_EQ(boxes, std::vector<Box>({{10, 745, 330, 760, 3, 3}}));
  EXPECT_STREQ(messageTicker.GetLine(0), "Eine Zeile");
}

TEST_F(MessageTickerDrawTest, WithNoLineAndNoPauseNothingIsDrawnAndNoPassOpened) {
  const uint32_t before = runFlags.load();
  draw_message_ticker();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(runFlags.load(), before);
}

}  // namespace
