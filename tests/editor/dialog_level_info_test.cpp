// "Leveleigenschaften": the level texts cut to their stores, the main victory condition.
#include "editor/dialog_level_info.h"

#include <cstring>
#include <string>

#include "editor/editor_document.h"
#include "event_code_support.h"

namespace {

// The tests write through apply_level_info and read back through open_level_info, looking at
// editorDoc in between, so a cut or correction made while storing is told apart from one made
// while opening.
class LevelInfoTest : public gh2test::EventCodeTest {};

TEST_F(LevelInfoTest, TextsAreCutToTheirStores) {
  struct Case {
    size_t length;
    size_t name, general, special;  // the stored lengths
  };
  // The lengths straddle each limit: the name stops at 49, the special description at 399 and the
  // general one at 1549. With 400 characters only the general description is still whole.
  const Case cases[] = {{0, 0, 0, 0},        {49, 49, 49, 49},      {50, 49, 50, 50},     {399, 49, 399, 399},
                        {400, 49, 400, 399}, {1549, 49, 1549, 399}, {3000, 49, 1549, 399}};
  for (const Case& k : cases) {
    LevelInfo info;
    info.levelName = info.generalDescription = info.specialDescription = std::string(k.length, 'a');
    apply_level_info(info);
    EXPECT_EQ(std::strlen(editorDoc.levelName), k.name) << k.length;
    EXPECT_EQ(std::strlen(editorDoc.generalDescription), k.general) << k.length;
    EXPECT_EQ(std::strlen(editorDoc.specialDescription), k.special) << k.length;
    const LevelInfo back = open_level_info();
    EXPECT_EQ(back.generalDescription.size(), k.general);
  }
}

TEST_F(LevelInfoTest, TheMainVictoryConditionAndTheMultiplayerFlagRoundTrip) {
  editorDoc.missionParameters.mainVictoryCondition = 6;
  // Opening is not a pure read: the stored 6 is shown as 0 and the document itself is set to 0 as
  // well.
  EXPECT_EQ(open_level_info().mainVictoryCondition, 0);
  EXPECT_EQ(editorDoc.missionParameters.mainVictoryCondition, 0);
  LevelInfo info = open_level_info();
  info.mainVictoryCondition = 5;
  info.multiplayer = true;
  info.levelName = "Burg";
  apply_level_info(info);
  const LevelInfo back = open_level_info();
  EXPECT_EQ(back.mainVictoryCondition, 5);
  EXPECT_TRUE(back.multiplayer);
  EXPECT_EQ(back.levelName, "Burg");
  info.mainVictoryCondition = 7;
  apply_level_info(info);
  // Applying 7 keeps the earlier 5, whereas opening with an unusable stored value resets it to 0.
  EXPECT_EQ(editorDoc.missionParameters.mainVictoryCondition, 5);
}

}  // namespace
