// The level that the editor's end-to-end test opened, edited and compiled loads in the game: its
// size, the sample's six troops and the one placed in the editor on its cell, and every event.
#include <string>
#include <vector>

#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "level_fixture.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/paths.h"
#include "support/beside_program.h"
#include "support/level_checker.h"

namespace {

class EditedLevelLoad : public unittest::LevelFixture {};

TEST_F(EditedLevelLoad, TheGameLoadsTheLevelTheEditorCompiled) {
  const std::string file = gh2test::beside_program(GH2_EDITED_LEVEL).string();
  ASSERT_EQ(load_level(file.c_str()), 1);
  unload_level();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::read_file(file, bytes));
  scripts.clear();
  levelHeap = plat::heap_create();
  ASSERT_TRUE(read_level_sections(bytes.data(), bytes.size(), file.c_str()));
  EXPECT_EQ(mapWidth, 40);
  EXPECT_EQ(mapHeight, 30);
  EXPECT_EQ(loaded_troop_count(), 7);
  gh2test::LevelFileContents contents;
  ASSERT_EQ(gh2test::check_level_file(bytes, &contents), "");
  EXPECT_EQ(scripts.size(), contents.events.size()) << "every event of the file, the added tile event among them";
  ASSERT_NE(troops[6], nullptr);
  EXPECT_EQ(troops[6]->deployCol, 20);
  EXPECT_EQ(troops[6]->deployRow, 20);
}

}  // namespace
