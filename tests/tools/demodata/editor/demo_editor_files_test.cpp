// The editor on the demo data set: started in the game's folder, it loads its tables and the
// game's archives through the game's registry values, offers the demo's unit types in its unit
// palette, and its dialogs open on the set's map and level folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demodata/demo_dataset.h"
#include "demodata/elite_units.h"
#include "editor/editor_config.h"
#include "editor/editor_data.h"
#include "editor/editor_paths.h"
#include "editor/palette_views.h"
#include "editor/reset.h"
#include "editor/unit_library.h"
#include "platform/sys/paths.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace {

namespace fs = std::filesystem;

class DemoEditorFiles : public gh2test::PlatformTest {
 protected:
  DemoEditorFiles() : oldFolder_(fs::current_path()) {}
  ~DemoEditorFiles() override { fs::current_path(oldFolder_); }

  fs::path oldFolder_;
  gh2test::ResetState state_{reset_editor_state, reset_primitives_state};
};

TEST_F(DemoEditorFiles, TheEditorStartsInTheGamesFolderOnTheDemoSet) {
  ASSERT_TRUE(demodata::write_demo_dataset(home.path().string()));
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

}  // namespace
