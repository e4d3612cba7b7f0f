/*
 * Checks how the editor enters its data folders and how a file name gets a new extension.
 * enter_data_folder works from the global startFolder and changes the process's current folder, so
 * the tests set the first and check the second.
 */
#include "editor/editor_paths.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "editor_folder_fixture.h"
#include "platform/sys/paths.h"

namespace {

namespace fs = std::filesystem;

using EditorPathsTest = EditorFolderTest;

TEST_F(EditorPathsTest, DataFoldersLieBelowTheStartFolder) {
  fs::create_directories(start() / "Map");
  fs::create_directories(start() / "Compiled");
  startFolder = plat::current_dir();

  EXPECT_TRUE(enter_data_folder("map"));  // found without regard to case
  EXPECT_EQ(fs::current_path(), start() / "Map");
  // Entered from within Map, which shows that names are resolved from the start folder and not
  // from the current one.
  EXPECT_TRUE(enter_data_folder("Compiled"));
  EXPECT_EQ(fs::current_path(), start() / "Compiled");
  EXPECT_TRUE(enter_data_folder(""));
  EXPECT_EQ(fs::current_path(), start());
}

TEST_F(EditorPathsTest, AMissingDataFolderLeavesTheCurrentFolder) {
  startFolder = plat::current_dir();
  fs::create_directories(start() / "Map");
  // Leaves the start folder first, so that staying put can be told from falling back to it.
  ASSERT_TRUE(enter_data_folder("map"));
  EXPECT_FALSE(enter_data_folder("pics"));
  EXPECT_EQ(fs::current_path(), start() / "Map");
}

TEST(ReplaceExtension, ReplacesWhatFollowsTheLastDotOfTheFileName) {
  // Dots in folder names do not count, after either kind of slash. A name without a dot gets one,
  // and an empty extension leaves the dot standing.
  const char* const cases[][3] = {
      {"c:\\libs\\wald.pat", "dat", "c:\\libs\\wald.dat"},
      {"c:\\libs\\wald.alt.pat", "dat", "c:\\libs\\wald.alt.dat"},
      {"c:\\libs\\wald.", "dat", "c:\\libs\\wald.dat"},
      {"c:\\libs\\wald", "dat", "c:\\libs\\wald.dat"},
      {"c:\\my.libs\\wald", "dat", "c:\\my.libs\\wald.dat"},
      {"/home/x.y/wald", "dat", "/home/x.y/wald.dat"},
      {"wald.pat", "", "wald."},
  };
  for (const auto& c : cases) EXPECT_EQ(replace_extension(c[0], c[1]), c[2]) << c[0];
}

}  // namespace
