// Scripts and archives beyond the table's limits: they load what fits, report the rest, and never
// write or read outside their blocks.
#include <string>

#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace {

using gh2test::MenuTest;
using testdata::tile_picture;

TEST_F(MenuTest, ElementsBeyondTheWorkingAreaAreRefusedWithAReport) {
  // 50 buttons of 396 bytes fill 19,800 of the 20,000 bytes; the next one is refused.
  std::vector<std::string> lines;
  // Each button has its own number so that the accepted ones can be told apart later. The loop
  // makes two more than fit.
  for (int i = 0; i < 52; ++i) {
    lines.push_back("DEF_BUTTON:B" + std::to_string(i));
    lines.push_back("DEF_ACTION:");
    lines.push_back("EXIT");
    lines.push_back("ACTION_END");
    lines.push_back("BUTTON_END");
  }
  lines.push_back("DEF_TEXT:klein");  // 36 bytes still fit
  lines.push_back("TEXT_END");
  ASSERT_TRUE(load_menu(lines));
  ASSERT_EQ(menuCount, 1);
  // Buttons 50 and 51 are refused, but reading goes on: the small text after them still finds
  // room, which makes 50 buttons and one text.
  EXPECT_EQ(menus[0].elementCount, 51);
  EXPECT_EQ(menus[0].elementBytes, 50 * 396 + 36);
  // One box for each refused button, 52 - 50 = 2; the text brings none.
  EXPECT_EQ(boxes_with("Scriptfehler"), 2);
  EXPECT_STREQ(element<MenuButton>(MENU_BUTTON, 49)->text, "B49");
  // The loader turns this name into capitals, so it is not compared as the script wrote it.
  EXPECT_EQ(text(element<MenuText>(MENU_TEXT)->text), "KLEIN");
}

TEST_F(MenuTest, MenusBeyondTheTableAreRefusedAndEachBeyond64Reported) {
  std::vector<std::string> lines;
  for (int i = 0; i < 400; ++i) {
    lines.push_back("DEF_MENU:M" + std::to_string(i));
    lines.push_back("DEF_TEXT:t");
    lines.push_back("TEXT_END");
    lines.push_back("MENU_END");
  }
  ASSERT_TRUE(load(lines));
  EXPECT_EQ(menuCount, kMenuTableLimit);
  // Two limits apply. A menu past kMenuLimit is reported but still stored until the table is full,
  // so the count of boxes follows the lower limit and menuCount the higher one.
  EXPECT_EQ(boxes_with("Maximale Menuanzahl erreicht"), 400 - kMenuLimit);
  // Numbering starts at 0, so M311 in the last place means 312 stored menus; M312 to M399 are
  // reported and dropped.
  EXPECT_EQ(text(menus[kMenuTableLimit - 1].name), "M311");
  EXPECT_EQ(menus[kMenuTableLimit - 1].elementCount, 1);
}

TEST_F(MenuTest, AnExhaustedPoolEndsTheLoadWithAReport) {
  // Each menu takes about 1,000 pool bytes (its long name, three texts of it, its elements); 300 of
  // them pass 200,000.
  std::vector<std::string> lines;
  // 300 menus stay below the table's 312, so it is the pool that runs out and not the table.
  for (int i = 0; i < 300; ++i) {
    const std::string name = std::to_string(i) + std::string(240, 'N');
    lines.push_back("DEF_MENU:" + name);
    lines.push_back("DEF_TEXT:" + name);
    lines.push_back("TEXT_END");
    lines.push_back("DEF_SCRIPT:" + name);
    lines.push_back("ONENDEGOTO:" + name);
    lines.push_back("SCRIPT_END");
    lines.push_back("MENU_END");
  }
  // Unlike a refused element or menu, a full pool fails the whole load: the menus already read go
  // too, and the pointers are null again.
  EXPECT_FALSE(load(lines));
  EXPECT_EQ(boxes_with("Menuspeicher voll"), 1);
  EXPECT_EQ(menuCount, 0);
  EXPECT_EQ(menus, nullptr);
  EXPECT_EQ(entryMenuName, nullptr);
  // A later load of a small script works again.
  EXPECT_TRUE(load({"DEF_MENU:A", "MENU_END"}));
  EXPECT_EQ(menuCount, 1);
}

TEST_F(MenuTest, CutViewsReadTheirTileLayersFromTheArchive) {
  // A 2 × 3 grid; layer 1 has a tile wherever the pair's second value is above 336.
  const int32_t head[6] = {9, 8, 2, 3, 7, 6};
  archive({{20, {.payload = tile_picture(head, {{11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}})}},
           {1001, {.payload = tile_picture(head, {{21, 337}, {22, 336}, {23, 400}, {24, 0}, {25, 999}, {26, 1}})}},
           {1002, {.payload = tile_picture(head, {{31, 500}})}}});  // too short: layer 2 stays empty
  ASSERT_TRUE(load_menu(
      {"DEF_CUT:karte", "POS:1,2,3,4", "OVL:2001,126,146", "BG:20", "CUT_END", "DEF_CUT:b", "OVL:3000", "CUT_END"}));
  const auto* cut = element<MenuCut>(MENU_CUT);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->pictureHead[0], 9);
  EXPECT_EQ(cut->pictureHead[5], 6);
  EXPECT_EQ(cut->tileCount, 6);
  EXPECT_EQ(cut->layerCount, 4);
  EXPECT_EQ(cut->overlay[0], 2001);
  EXPECT_EQ(cut->overlay[2], 146);
  // Layer 0 takes the first values of entry 20. In layer 1, 337, 400 and 999 keep their tiles,
  // while 336, 0 and 1 give 0. Entry 1002 has one pair for six cells, so even its 500 is not used,
  // and layer 3 has no entry.
  const std::vector<std::vector<int32_t>> layers = {
      {11, 12, 13, 14, 15, 16}, {21, 0, 23, 0, 25, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
  for (int layer = 0; layer < 4; ++layer) {
    // An empty layer still has its own block of six zeros, not a null pointer.
    const auto* tiles = cut->tiles[layer].get<const int32_t>();
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(std::vector<int32_t>(tiles, tiles + 6), layers[static_cast<size_t>(layer)]) << layer;
  }
  // A cut view without a BG line gets no tile block, and the values its OVL line leaves out are 0.
  const auto* other = element<MenuCut>(MENU_CUT, 1);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->overlay[0], 3000);
  EXPECT_EQ(other->overlay[1], 0);
  EXPECT_EQ(other->tiles[0].value(), 0u);
}

TEST_F(MenuTest, ACutPictureWhoseGridPassesItsEntryIsIgnored) {
  // 0x10000 × 0x10000 is 2^32, which becomes 0 in 32 bits and would then seem to fit any entry.
  const int32_t huge[6] = {0, 0, 0x10000, 0x10000, 0, 0};
  // The product of -2 and -3 is 6, so the sign of each side matters and not just the product.
  const int32_t negative[6] = {0, 0, -2, -3, 0, 0};
  // Four cells need four pairs, and the entry gets three.
  const int32_t small[6] = {0, 0, 2, 2, 0, 0};
  archive({{20, {.payload = tile_picture(huge, {{1, 1}})}},
           {21, {.payload = tile_picture(negative, {})}},
           {22, {.payload = tile_picture(small, {{1, 1}, {2, 2}, {3, 3}})}},
           {23, {.payload = {1, 2, 3}}}});
  // Entry 23 is shorter than the six-number head, 24 is not in the archive, and -5 is no entry
  // number.
  for (const char* bg : {"BG:20", "BG:21", "BG:22", "BG:23", "BG:24", "BG:-5"}) {
    SCOPED_TRACE(bg);
    ASSERT_TRUE(load_menu({"DEF_CUT:karte", bg, "CUT_END"}));
    const auto* cut = element<MenuCut>(MENU_CUT);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->tileCount, 0);
    EXPECT_EQ(cut->tiles[0].value(), 0u);
    // The head is dropped together with the tiles, so no grid size is left without a block behind
    // it.
    EXPECT_EQ(cut->pictureHead[2], 0);
  }
}

TEST_F(MenuTest, ACutViewWithoutTheArchiveKeepsNoPicture) {
  close_lib(&menuLib);
  ASSERT_TRUE(load_menu({"DEF_CUT:karte", "BG:20", "POS:1,2,3,4", "CUT_END"}));
  const auto* cut = element<MenuCut>(MENU_CUT);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->tileCount, 0);
  // The rectangle comes from the script alone, so POS still counts when the picture cannot be
  // read.
  EXPECT_EQ(cut->rect.w, 3);
}

}  // namespace
