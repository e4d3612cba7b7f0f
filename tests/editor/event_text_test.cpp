/*
 * Checks the text helpers that read event code: splitting it into lines, matching keywords up to
 * their colon, counting operands and reading numbers. The helpers are called directly on literal
 * strings. The operand count needs a fixture, because a failed count also shows a message that the
 * test reads back.
 */
#include "editor/event_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "event_code_support.h"

namespace {

using gh2test::shown_messages;

TEST(EventTextTest, LinesLoseTheirControlCharactersOnly) {
  // The result is the number of characters kept: tab and carriage return go, the blank and the
  // byte 0xE4 stay, giving 5. A 0 stands for an empty line as well as for the end.
  EventTextReader in{"a\tb \344c\r\n\r\n\x01\nlast", 0};
  std::string line;
  EXPECT_EQ(read_event_line(in, line), 5);
  EXPECT_EQ(line, "ab \344c");
  EXPECT_EQ(read_event_line(in, line), 0);  // empty after the removal
  EXPECT_EQ(read_event_line(in, line), 0);
  EXPECT_EQ(read_event_line(in, line), 4);
  EXPECT_EQ(line, "last");
  EXPECT_EQ(read_event_line(in, line), 0);  // the end
}

TEST(EventTextTest, KeywordsMatchWithoutRegardToCase) {
  // As with strcmp, 0 means a match and 1 a mismatch.
  EXPECT_EQ(match_keyword_to_colon("aufstellen:maxreiter:1,2", "AUFSTELLEN:MAXREITER:"), 0);
  EXPECT_EQ(match_keyword_to_colon("AUFSTELLEN:MAXREITER:1,2", "AUFSTELLEN:MAX:"), 1);
  EXPECT_EQ(match_keyword_to_colon("SIEG_ENDE", "SIEG_ENDE"), 1);  // no colon: never
  EXPECT_EQ(match_keyword_to_colon("t\366te_partei:1,2", "T\326TE_PARTEI:"), 0);
  EXPECT_EQ(match_keyword_or_short("goto:1,2", "GOTO:", "G:"), std::optional<std::string_view>("1,2"));
  EXPECT_EQ(match_keyword_or_short("G: 1,2", "GOTO:", "G:"), std::optional<std::string_view>(" 1,2"));
  EXPECT_EQ(match_keyword_or_short("GO", "GOTO:", "G:"), std::nullopt);
  EXPECT_EQ(match_keyword_or_short("G:1", "GOTO:", nullptr), std::nullopt);
}

class ParamCountTest : public gh2test::EventCodeTest {};

TEST_F(ParamCountTest, CountsTheLeadingCommaSeparatedIntegers) {
  const struct {
    const char* operands;
    int n;
    int result;
  } cases[] = {
      {"1,2", 2, 1},    {" 1, -2", 2, 1}, {"1,2,", 2, 1},
      {"1,2x,3", 2, 1}, {"1 ,2", 2, 0},   {"", 0, 1},
      {"x", 1, 0},      {"1-2,3", 2, 0},  {"1,2,3,4,5,6,7,8,9,10,11", 10, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(check_param_count(c.operands, c.n), c.result) << c.operands;
  const auto shown = shown_messages();
  // Three cases fail, each with one message; the first is "1 ,2", where the blank before the comma
  // ends the count at 1.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Fehler im Microcode:\nBefehl braucht 2 Parameter!\nGefunden: 1");
}

TEST(EventTextTest, NumbersAreDecimalAndSaturate) {
  EXPECT_EQ(event_number(" -12,3"), -12);
  EXPECT_EQ(event_number("x"), 0);
  EXPECT_EQ(event_number("99999999999"), INT32_MAX);
  EXPECT_EQ(event_number("-99999999999"), INT32_MIN);
  EXPECT_EQ(after_comma("1, 2,3"), " 2,3");
  EXPECT_EQ(after_comma("1"), "");
}

}  // namespace
