// The command bar object: its text cache, the reset after an order, forgetting the groups and the
// save game's block.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/shared_flags.h"
#include "core/battle_loop.h"
#include "core/text_table.h"
#include "ui/battle/bar_fixture.h"
#include "ui/battle/interface_words.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

// A memory stream over a copy of `bytes`.
struct MemoryFile {
  // The stream reads straight from the member string, so `data` has to be declared before `file`:
  // members are initialised in the order of declaration.
  explicit MemoryFile(const std::string& bytes) : data(bytes), file(fmemopen(data.data(), data.size(), "rb")) {}
  // The stream is closed here, so the code under test must leave it open.
  ~MemoryFile() { std::fclose(file); }
  std::string data;
  std::FILE* file;
};

// Gives each value something other than what a reset leaves, so the tests can tell a reset from no
// reset.
void arm_an_order() {
  commandBar.selCount = 3;
  activeTroop = 4;
  activeFigure = 9;
  pendingOrderKind = 1;
  commandBar.buttonCount = 5;
}

// Indices 0 to 100 are command texts. From 400 to 444 they are spell texts in fives: 416 is 16 = 3
// * 5 + 1, so ZS31, and 444 is 44 = 8 * 5 + 4, so ZS84.
TEST_F(CommandBarTest, TextsComeFromTheCommandAndSpellKeysOnly) {
  lngTable1.CacheShort("MT007", "Flucht");
  lngTable1.CacheShort("MT100", "Hundert");
  lngTable1.CacheShort("ZS31", "Feuerball");
  lngTable1.CacheShort("ZS84", "Letzter");
  EXPECT_STREQ(commandBar.GetText(7), "Flucht");
  EXPECT_STREQ(commandBar.GetText(100), "Hundert");
  EXPECT_STREQ(commandBar.GetText(416), "Feuerball");
  EXPECT_STREQ(commandBar.GetText(444), "Letzter");
  EXPECT_EQ(commandBar.GetText(7), commandBar.GetText(7));  // kept, not looked up again
  // Most of these lie just outside one of the two ranges, where an error by one would show.
  for (int index : {-1, 101, 399, 445, 499, 500, 100000}) EXPECT_EQ(commandBar.GetText(index), nullptr) << index;
}

TEST_F(CommandBarTest, ResetEndsTheOrderUnlessShiftIsHeld) {
  arm_an_order();
  shiftDown = 1;
  commandBar.Reset();
  EXPECT_EQ(commandBar.selCount.load(), 3);
  EXPECT_EQ(activeTroop.load(), 4);
  EXPECT_EQ(pendingOrderKind.load(), 1);
  EXPECT_EQ(commandBar.buttonCount.load(), 0);  // the popup closes all the same

  shiftDown = 0;
  commandBar.Reset();
  EXPECT_EQ(commandBar.selCount.load(), 0);
  EXPECT_EQ(activeTroop.load(), -1);
  EXPECT_EQ(activeFigure.load(), -1);
  EXPECT_EQ(pendingOrderKind.load(), 0);
}

TEST_F(CommandBarTest, ClearGroupsForgetsEverythingAndEndsTheDrag) {
  commandBar.g.bookmarks[2] = {300, 400};
  commandBar.g.groupSize[1] = 2;
  commandBar.g.lastPicked[kShownTroopSlot] = 17;
  commandBar.selCount = 2;
  commandBar.chatEntry = 1;
  commandBar.buttonCount = 4;
  leftButtonHeld = 1;
  dragStartX = 5;
  gameMouse[0] = 700;
  gameMouse[1] = 800;
  commandBar.ClearGroups();
  EXPECT_EQ(commandBar.g.bookmarks[2].x, 0);
  EXPECT_EQ(commandBar.g.groupSize[1], 0);
  // After clearing, the shown troop reads 0, not -1 as the active troop does after a reset.
  EXPECT_EQ(commandBar.GetShownTroop(), 0);
  EXPECT_EQ(commandBar.selCount.load(), 0);
  EXPECT_EQ(commandBar.chatEntry.load(), 0);
  EXPECT_EQ(commandBar.buttonCount.load(), 0);
  EXPECT_EQ(leftButtonHeld.load(), 0);
  // The drag's start moves to the pointer's present game position, so no old distance remains to
  // be taken for a drag.
  EXPECT_EQ(dragStartX.load(), 700);
  EXPECT_EQ(dragStartY.load(), 800);
}

TEST_F(CommandBarTest, SavedBlockIsTheEightByteTag) {
  char buffer[32] = {};
  std::FILE* f = fmemopen(buffer, sizeof buffer, "wb");
  ASSERT_TRUE(commandBar.Save(f));
  EXPECT_EQ(std::ftell(f), 8);
  std::fclose(f);
  // Nine bytes are compared, so the zero after the tag is checked too.
  EXPECT_EQ(std::string(buffer, 9), std::string("BALKMENU\0", 9));
}

// When the tag does not match, the position goes back to where it was, even after a short read, so
// that the next reader finds its own block whole. The comparison minds upper and lower case.
TEST_F(CommandBarTest, LoadTakesItsBlockOrLeavesThePositionAndResetsEitherWay) {
  struct Case {
    const char* what;
    std::string bytes;
    bool found;
    long position;
  } cases[] = {
      {"its block", std::string("BALKMENUSCHIRI"), true, 8},
      {"an older file without it", std::string("SCHIRI\0\0\0\0", 10), false, 0},
      {"another case", std::string("balkmenu"), false, 0},
      {"a file cut short", std::string("BALK"), false, 0},
  };
  for (const Case& c : cases) {
    arm_an_order();
    MemoryFile in(c.bytes);
    EXPECT_EQ(commandBar.Load(in.file), c.found) << c.what;
    EXPECT_EQ(std::ftell(in.file), c.position) << c.what;
    EXPECT_EQ(commandBar.selCount.load(), 0) << c.what;
    EXPECT_EQ(activeTroop.load(), -1) << c.what;
  }
}

// With false as second argument the tag is still checked, but the order in progress stays.
TEST_F(CommandBarTest, MeasuringTheBlockChangesNothing) {
  arm_an_order();
  MemoryFile in("BALKMENU");
  EXPECT_TRUE(commandBar.Load(in.file, false));
  EXPECT_EQ(commandBar.selCount.load(), 3);
  EXPECT_EQ(activeTroop.load(), 4);
}

}  // namespace
