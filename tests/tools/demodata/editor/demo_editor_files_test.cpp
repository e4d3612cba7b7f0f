// The editor on the demo data set: started in the game's folder, it loads its tables and the
// game's archives through the game's registry values, offers the demo's unit types in its unit
// palette, and its dialogs open on the set's map and level folders; each level the set ships is
// what the editor compiles from the set's map document of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/destructible_rows.h"
#include "demodata/demo_maps.h"
#include "demodata/elite_units.h"
#include "editor/editor_config.h"
#include "editor/editor_data.h"
#include "editor/editor_paths.h"
#include "editor/level_compiler.h"
#include "editor/map_file.h"
#include "editor/palette_views.h"
#include "editor/reset.h"
#include "editor/unit_library.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/crt_rand.h"
#include "platform/sys/paths.h"
#include "platform/testing/dialog_recorder.h"
#include "render/primitives/reset.h"
#include "support/demo_set.h"
#include "support/level_checker.h"
#include "support/testsupport.h"
#include "testdata/editor_dataset.h"

namespace {

namespace fs = std::filesystem;

class DemoEditorFiles : public gh2test::PlatformTest {
 protected:
  DemoEditorFiles() : oldFolder_(fs::current_path()) {}
  ~DemoEditorFiles() override { fs::current_path(oldFolder_); }

  fs::path oldFolder_;
  gh2test::ResetState state_{reset_editor_state, reset_primitives_state};
};

// The houses and the ruined towers are buildings whose cell names them; no single object is written
// as a building's map object (kind 25) with no building behind it.
void expect_buildings_on_their_cells(const gh2test::LevelFileContents& level) {
  constexpr uint8_t kBuildingKind = 25;
  for (const gh2test::LevelRecord& r : level.records) EXPECT_NE(r.kind, kBuildingKind);
  for (size_t i = 0; i < level.specials.size(); ++i) {
    const uint8_t* s = level.specials[i].data();
    const size_t definition = read_le16(s + 9);
    ASSERT_LT(definition, level.definitions.size());
    const size_t position = read_le16(level.definitions[definition].data()) & 0xFFFu;
    ASSERT_LT(position, level.listB.size());
    const int16_t lib = level.listB[position];
    if (lib != testdata::ids::kPlainObjects[2] && lib != objset::kTowerRuin) continue;
    const size_t cell = static_cast<size_t>(read_le16(s + 7)) * level.width + read_le16(s + 5);
    EXPECT_EQ(level.cellWords.at(cell) >> 16, i) << "building " << i << " of object " << lib;
  }
}

TEST_F(DemoEditorFiles, TheEditorStartsInTheGamesFolderOnTheDemoSet) {
  ASSERT_TRUE(gh2test::write_demo_set(home.path()));
  fs::current_path(home.path() / "drive_c" / "gh2");
  read_editor_paths();
  EXPECT_EQ(mapFolder, "c:\\gh2\\map\\");
  EXPECT_EQ(levelFolder, "c:\\gh2\\gh2level\\");
  EXPECT_TRUE(plat::dir_exists(mapFolder));

  std::vector<std::string> steps;
  ASSERT_EQ(load_editor_data([&steps](const std::string& text) { steps.push_back(text); }), 1)
      << "failed at " << (steps.empty() ? "" : steps.back());
  // Both realms' views list their foot, archers, riders and elite units, each one loaded.
  ASSERT_GE(unitViews.total(), 4);
  EXPECT_EQ(unitViews.names[1], "Armee_Menschen");
  EXPECT_EQ(unitViews.names[2], "Armee_Orks");
  for (int view : {1, 2}) {
    EXPECT_EQ(unitViews.members[static_cast<size_t>(view)].size(), 7u) << unitViews.names[static_cast<size_t>(view)];
    for (int32_t type : unitViews.members[static_cast<size_t>(view)]) EXPECT_LT(type, unitTypeCount);
  }
  EXPECT_EQ(unitViews.members[1].back(), demodata::elite_type(demodata::EliteKind::catapult, 0));
  free_editor_data();
}

// The document opened and compiled as a designer does it in the editor gives the shipped level
// byte for byte: a sound level with the document's troops on their anchors at their types' full
// strength.
TEST_F(DemoEditorFiles, EachShippedLevelIsItsMapDocumentCompiled) {
  ASSERT_TRUE(gh2test::write_demo_set(home.path()));
  fs::current_path(home.path() / "drive_c" / "gh2");
  read_editor_paths();
  ASSERT_EQ(load_editor_data([](const std::string&) {}), 1);
  const std::string compiled = (home.path() / "compiled.gh2").string();
  for (const demodata::DemoLevel& level : demodata::demo_levels()) {
    SCOPED_TRACE(level.file);
    plat::dialog_clear();
    ASSERT_TRUE(load_map_file("map/" + demodata::map_document_name(level)));
    plat::srand(1);
    ASSERT_TRUE(compile_level(compiled));
    EXPECT_TRUE(plat::dialog_message_boxes().empty()) << plat::dialog_message_boxes().front().text;
    std::vector<uint8_t> mine, shipped;
    ASSERT_TRUE(plat::read_file(compiled, mine));
    ASSERT_TRUE(plat::read_file("gh2level/" + level.file, shipped));
    EXPECT_TRUE(mine == shipped) << "the editor compiles the shipped level";

    gh2test::LevelFileContents contents;
    ASSERT_EQ(gh2test::check_level_file(shipped, &contents), "");
    const testdata::MapDescription document = demodata::demo_map_document(level);
    ASSERT_EQ(contents.troops.size(), document.troops.size());
    for (size_t slot = 0; slot < document.troops.size(); ++slot) {
      const Troop& t = contents.troops[slot].troop;
      const testdata::MapTroop& placed = document.troops[slot];
      EXPECT_EQ(t.unitTypeId.get(), placed.unitType) << "slot " << slot;
      EXPECT_EQ(t.deployCol.get(), placed.column) << "slot " << slot;
      EXPECT_EQ(t.deployRow.get(), placed.row) << "slot " << slot;
      EXPECT_EQ(t.figureCount, unitTypes[static_cast<size_t>(placed.unitType)].figureCount) << "slot " << slot;
    }
    expect_buildings_on_their_cells(contents);
  }
  free_editor_data();
}

}  // namespace
