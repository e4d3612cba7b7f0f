/*
 * Feeds small hand-made sprites to the checker and compares its result code and message box. 0
 * means no box; 1 to 4 tell a copy from a repeat run, and a width fault from an alpha fault. The
 * check ends at the first fault, so a case shows one box at most.
 */
#include "core/sprite_check.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/testsupport.h"

namespace {

// A sprite of `width` pixels and the given rows, each row's runs as raw bytes.
std::vector<uint8_t> sprite(int width, const std::vector<std::vector<uint8_t>>& rows) {
  // The head is 16 bytes, with the width at 0 and the row count at 2; each row starts with two
  // zero bytes before its runs.
  std::vector<uint8_t> s(16, 0);
  s[0] = static_cast<uint8_t>(width);
  s[2] = static_cast<uint8_t>(rows.size());
  for (const auto& r : rows) {
    s.push_back(0);
    s.push_back(0);
    s.insert(s.end(), r.begin(), r.end());
  }
  return s;
}

std::vector<uint8_t> claiming_rows(std::vector<uint8_t> s, int rows) {
  s[2] = static_cast<uint8_t>(rows);
  return s;
}

struct Case {
  const char* name;
  std::vector<uint8_t> data;
  int result;
  const char* text;  // null: no box
  const char* caption;
};

TEST(SpriteCheck, ReportsTheFirstFaultOfARow) {
  gh2test::DialogRecorder dialogs;
  // 0x82, 10, 1, 2 copies two pixels at alpha 10, and 3, 20, 63 repeats pixel 20 three times at
  // alpha 63: 2 + 3 fills the width of 5. Alpha 63 passes and 64 does not.
  const Case cases[] = {
      {"rows ending exactly at the width", sprite(5, {{0x82, 10, 1, 2, 3, 20, 63}, {5, 7, 0}}), 0, nullptr, nullptr},
      {"no rows", sprite(4, {}), 0, nullptr, nullptr},
      {"copy past the width", sprite(4, {{0x85, 0, 1, 2, 3, 4, 5}}), 1, "Zeilen Fehler", "Copy"},
      {"copy alpha 64", sprite(2, {{0x82, 64, 1, 2}}), 2, "Alpha Fehler", "Copy"},
      {"repeat past the width", sprite(4, {{0x82, 0, 1, 2}, {3, 1, 0, 2, 1, 0}}), 3, "Zeilen Fehler", "Dup"},
      {"repeat alpha 200", sprite(4, {{4, 1, 200}}), 4, "Alpha Fehler", "Dup"},
      {"second fault not reached", sprite(4, {{4, 1, 70}, {0x85, 0}}), 4, "Alpha Fehler", "Dup"},
      {"copy cut off by the data's end", sprite(4, {{0x84, 0, 1}}), 1, "Zeilen Fehler", "Copy"},
      {"header promises a row the data lacks", claiming_rows(sprite(4, {{4, 1, 0}}), 2), 3, "Zeilen Fehler", "Dup"},
      {"header cut off", std::vector<uint8_t>(10, 0), 3, "Zeilen Fehler", "Dup"},
  };
  for (const Case& c : cases) {
    plat::dialog_clear();
    EXPECT_EQ(check_rle_sprite(c.data.data(), c.data.size()), c.result) << c.name;
    const auto boxes = plat::dialog_message_boxes();
    if (c.text == nullptr) {
      EXPECT_TRUE(boxes.empty()) << c.name;
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.name;
      EXPECT_EQ(boxes[0].text, c.text) << c.name;
      EXPECT_EQ(boxes[0].caption, c.caption) << c.name;
    }
  }
}

}  // namespace
