/*
 * Checks a table of timed text lines: a new line takes the lowest free index and stays until
 * Expire, Remove or Clear drops it. The fixture sets the game clock to 100 before each test, and
 * the expiry tests count from that value when they pass absolute seconds to Expire.
 */
#include "core/message_ticker.h"

#include <string>

#include <gtest/gtest.h>

#include "core/game_clock.h"

namespace {

class MessageTickerTest : public ::testing::Test {
 protected:
  void SetUp() override { gameClock.SetCounters(100, 0, 0, 0); }
  CMessageTicker ticker;
};

TEST_F(MessageTickerTest, LinesFillFromTheLowestFreeIndex) {
  for (int i = 0; i < CMessageTicker::MAX_LINES; ++i) EXPECT_EQ(ticker.Add("Ziel erreicht", 5), i);
  EXPECT_EQ(ticker.Add("sechzehn", 5), -1);
  for (int i = 0; i < CMessageTicker::MAX_LINES; ++i) EXPECT_STREQ(ticker.GetLine(i), "Ziel erreicht");
  ticker.Remove(3);
  EXPECT_EQ(ticker.GetLine(3), nullptr);
  EXPECT_EQ(ticker.Add("neu", 5), 3);
  EXPECT_STREQ(ticker.GetLine(3), "neu");
}

TEST_F(MessageTickerTest, EmptyTextsAreRefused) {
  EXPECT_EQ(ticker.Add(nullptr, 5), -1);
  EXPECT_EQ(ticker.Add("", 5), -1);
  EXPECT_EQ(ticker.GetLine(0), nullptr);
}

// A line goes once the second given to Expire is greater than start plus duration: 100 + 0 is
// still shown at 100 and gone at 101, 100 + 8 is shown at 108 and gone at 109.
TEST_F(MessageTickerTest, ALineOfDurationZeroExpiresAtTheNextSecond) {
  ASSERT_EQ(ticker.Add("kurz", 0), 0);
  ASSERT_EQ(ticker.Add("acht", 8), 1);
  ticker.Expire(100);
  EXPECT_NE(ticker.GetLine(0), nullptr);
  ticker.Expire(101);
  EXPECT_EQ(ticker.GetLine(0), nullptr);
  ticker.Expire(108);
  EXPECT_NE(ticker.GetLine(1), nullptr);
  ticker.Expire(109);
  EXPECT_EQ(ticker.GetLine(1), nullptr);
}

TEST_F(MessageTickerTest, ANegativeDurationStaysUntilRemovedOrCleared) {
  ASSERT_EQ(ticker.Add("Mission", -1), 0);
  ASSERT_EQ(ticker.Add("Auftrag", -5), 1);
  ticker.Expire(1000000);
  EXPECT_NE(ticker.GetLine(0), nullptr);
  ticker.Remove(0);
  EXPECT_EQ(ticker.GetLine(0), nullptr);
  ticker.Clear();
  EXPECT_EQ(ticker.GetLine(1), nullptr);
}

TEST_F(MessageTickerTest, RemoveIgnoresBadIndices) {
  ASSERT_EQ(ticker.Add("a", 1), 0);
  ticker.Remove(-1);
  ticker.Remove(CMessageTicker::MAX_LINES);
  EXPECT_NE(ticker.GetLine(0), nullptr);
  EXPECT_EQ(ticker.GetLine(CMessageTicker::MAX_LINES), nullptr);
}

TEST_F(MessageTickerTest, LongTextsAreCutTo255Characters) {
  std::string text(300, 'a');
  // Index 254 holds the last character that survives the cut, so the 'b' at the end of the line
  // proves both where the cut falls and that the front was kept.
  text[254] = 'b';
  ASSERT_EQ(ticker.Add(text.c_str(), 8), 0);
  const std::string line = ticker.GetLine(0);
  EXPECT_EQ(line.size(), 255u);
  EXPECT_EQ(line.back(), 'b');
}

}  // namespace
