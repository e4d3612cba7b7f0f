// The character-to-cell lookup of the texture font against a plain search of the character set,
// for every byte.
#include <gtest/gtest.h>

#include "gfx3d/texture_font.h"

namespace {

// The first place of c among the font's cells, 0 when it has none.
int searched_cell(char c) {
  for (int i = 0; i < kFontCells; ++i)
    if (fontCharset[i] == c) return i;
  return 0;
}

TEST(FontCellLookup, EveryByteFindsTheCellASearchFinds) {
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<char>(b);
    EXPECT_EQ(font_cell(c), searched_cell(c)) << b;
  }
}

}  // namespace
