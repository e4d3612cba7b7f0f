/*
 * Checks how the editor's folders and options are read from its settings file, written back, and
 * completed by data folders from the settings store. Tests of the line format hand text straight
 * to read_editor_ini; the others place files in the start folder and call read_editor_paths, which
 * takes the current folder as the start folder. The options are globals that the fixture resets
 * for each test.
 */
#include "editor/editor_config.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "editor/editor_ini.h"
#include "editor/editor_options.h"
#include "editor/editor_paths.h"
#include "editor_folder_fixture.h"
#include "platform/sys/paths.h"

namespace {

namespace fs = std::filesystem;

using EditorConfigTest = EditorFolderTest;

// The four folder lines and the 15 integer lines of a file that sets every option to a value
// other than its start value.
const char* const kFullIni =
    "d:\\maps\\\n"
    "d:\\libs\\\n"
    "d:\\levels\\\n"
    "d:\\pics\\\n"
    "0\n0\n0\n0\n1\n0\n1\n0\n1\n7\n7\n1\n30\n0\n16\n";

TEST_F(EditorConfigTest, WithoutTheFileTheFoldersAreTheStartFolderAndTheOptionsKeepTheirStartValues) {
  read_editor_paths();
  EXPECT_EQ(fs::path(startFolder), fs::current_path());
  for (const std::string* folder : {&mapFolder, &libraryFolder, &levelFolder, &imageFolder})
    EXPECT_EQ(*folder, startFolder);
  EXPECT_EQ(wholeBigTiles, 1);
  EXPECT_EQ(autosaveMinutes, 15);
  EXPECT_EQ(libraryFormation, 4);
}

TEST_F(EditorConfigTest, TheFileSetsEveryFolderAndOption) {
  write("grimed.INI", kFullIni);  // found without regard to case
  read_editor_paths();
  EXPECT_EQ(mapFolder, "d:\\maps\\");
  EXPECT_EQ(libraryFolder, "d:\\libs\\");
  EXPECT_EQ(levelFolder, "d:\\levels\\");
  EXPECT_EQ(imageFolder, "d:\\pics\\");
  // Thirteen values for fifteen lines: the two 7s belong to lines that set no option. The seventh
  // value is 0 although the file says 1, since magnet snapping is not taken over.
  const int32_t expected[] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 30, 0, 16};
  const int32_t actual[] = {wholeBigTiles,   autoTransitions,    randomTiles,       showTransitions, mainAnimation,
                            mouseScroll,     magnetSnap,         showAdjacentTiles, keepHeight,      autosaveOn,
                            autosaveMinutes, overviewVisibility, libraryFormation};
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(actual[i], expected[i]) << "option " << i;
}

TEST_F(EditorConfigTest, IntegerLinesReadAsPercentIDoes) {
  struct Case {
    const char* line;
    int32_t minutes;
  };
  // The prefix picks the base, so 0x10 is 16 and 010 is 8. Reading stops at the first character
  // that does not fit: 12abc gives 12, and 08 gives 0 because 8 is no octal digit. Where no number
  // is found at all, the start value 15 stays.
  const Case cases[] = {{"0x10", 16},  {"010", 8},  {"25", 25}, {"  -3", -3},
                        {"12abc", 12}, {"abc", 15}, {"", 15},   {"08", 0}};
  for (const Case& c : cases) {
    // Needed in each pass, because the lines without a number are expected to leave the start
    // value and not the result of the case before.
    reset_editor_options();
    // Four folder lines and twelve integers come first, which makes the tested line the thirteenth
    // integer, the autosave minutes.
    read_editor_ini(std::string("a\nb\nc\nd\n1\n1\n1\n1\n0\n1\n0\n1\n0\n0\n0\n0\n") + c.line + "\n");
    EXPECT_EQ(autosaveMinutes, c.minutes) << '"' << c.line << '"';
  }
}

TEST_F(EditorConfigTest, MagnetSnappingAlwaysStartsOff) {
  // The sixth and seventh integers are both 1: the sixth arrives in mouseScroll, the seventh is
  // dropped.
  read_editor_ini("a\nb\nc\nd\n1\n1\n1\n1\n0\n1\n1\n");
  EXPECT_EQ(magnetSnap, 0);
  EXPECT_EQ(mouseScroll, 1);
}

TEST_F(EditorConfigTest, AShortFileKeepsTheStartValuesOfItsMissingLines) {
  // read_editor_ini fills missing folder lines from startFolder, so the test gives it a value that
  // can be recognised.
  startFolder = "s:\\start";
  read_editor_ini("a\nb\n");
  EXPECT_EQ(mapFolder, "a");
  EXPECT_EQ(libraryFolder, "b");
  EXPECT_EQ(levelFolder, "s:\\start");
  EXPECT_EQ(imageFolder, "s:\\start");
  EXPECT_EQ(wholeBigTiles, 1);
  EXPECT_EQ(overviewVisibility, 1);
}

TEST_F(EditorConfigTest, AFolderLineLosesItsLineEndOrElseItsLastCharacter) {
  // One line of each kind: ended by CR LF, ended by LF, empty, and without a line end. The last
  // one loses its backslash in place of the missing line end.
  read_editor_ini("d:\\maps\\\r\nd:\\libs\\\n\nd:\\pics\\");
  EXPECT_EQ(mapFolder, "d:\\maps\\");
  EXPECT_EQ(libraryFolder, "d:\\libs\\");
  EXPECT_EQ(levelFolder, "");
  EXPECT_EQ(imageFolder, "d:\\pics");  // the truncated last line

  // A folder keeps at most 259 characters. The other 41 are dropped with the line and do not spill
  // into the next folder, which is still b.
  read_editor_ini(std::string(300, 'x') + "\nb\nc\nd\n0\n");
  EXPECT_EQ(mapFolder, std::string(259, 'x'));
  EXPECT_EQ(libraryFolder, "b");
  EXPECT_EQ(wholeBigTiles, 0);
}

TEST_F(EditorConfigTest, TheFileIsWrittenWithTheUnusedLinesAsZero) {
  read_editor_ini(kFullIni);
  // Compared with the input, both 7s come back as 0, and so does the seventh integer, because
  // magnet snapping was already off after reading.
  EXPECT_EQ(write_editor_ini(),
            "d:\\maps\\\nd:\\libs\\\nd:\\levels\\\nd:\\pics\\\n0\n0\n0\n0\n1\n0\n0\n0\n1\n0\n0\n1\n30\n0\n16\n");
}

TEST_F(EditorConfigTest, SavingReplacesTheFileInTheStartFolder) {
  read_editor_paths();
  mapFolder = "d:\\maps\\";
  autosaveMinutes = 5;
  plat::set_current_dir("..");  // saving writes into the start folder wherever the editor is
  ASSERT_EQ(save_editor_ini(), 1);
  EXPECT_EQ(read("GrimEd.ini"), write_editor_ini());
  // The settings go through a temporary file, which must be gone after a successful save.
  EXPECT_FALSE(fs::exists(start() / "GrimEd.ini.tmp"));

  // Puts the minutes back to their start value, so that the 5 below can only come from the file.
  reset_editor_options();
  // Reading takes the current folder as the start folder, so the test has to return there first.
  plat::set_current_dir(startFolder);
  read_editor_paths();
  EXPECT_EQ(mapFolder, "d:\\maps\\");
  EXPECT_EQ(autosaveMinutes, 5);
}

TEST_F(EditorConfigTest, AFailedSaveKeepsTheOldFile) {
  write("GrimEd.ini", kFullIni);
  read_editor_paths();
  // A folder of the same name blocks the temporary file, so the save fails before the old settings
  // are touched.
  fs::create_directory(start() / "GrimEd.ini.tmp");  // the temporary file cannot be written
  mapFolder = "e:\\other\\";
  EXPECT_EQ(save_editor_ini(), 0);
  EXPECT_EQ(read("GrimEd.ini"), kFullIni);
}

// The settings are written over the file a link names, and the link stays; a folder in their
// place is refused.
TEST_F(EditorConfigTest, SaveFollowsALinkAndRefusesAFolder) {
  write("real.ini", kFullIni);
  fs::create_symlink(start() / "real.ini", start() / "GrimEd.ini");
  read_editor_paths();
  mapFolder = "e:\\other\\";
  EXPECT_EQ(save_editor_ini(), 1);
  EXPECT_TRUE(fs::is_symlink(start() / "GrimEd.ini"));
  EXPECT_NE(read("real.ini").find("e:\\other\\"), std::string::npos);

  // Removes the link itself and not the file it names, which frees the name for the folder.
  fs::remove(start() / "GrimEd.ini");
  fs::create_directory(start() / "GrimEd.ini");
  EXPECT_EQ(save_editor_ini(), 0);
  EXPECT_TRUE(fs::is_directory(start() / "GrimEd.ini"));
}

TEST_F(EditorConfigTest, DataFoldersComeFromTheGamesKeyAndNothingIsCreated) {
  const std::string registry =
      "[SOFTWARE\\Velmora Software GmbH\\Grimhold 2]\n"
      "GH2_GRF=sz:\"c:\\\\Grimhold\\\\grf\"\n"
      "GH2_ART=sz:\"c:\\\\Grimhold\\\\art\"\n";
  home.write("registry.ini", registry);
  read_editor_paths();
  // The stored value has no backslash at its end; reading adds one.
  EXPECT_EQ(graphicsFolder, "c:\\Grimhold\\grf\\");
  EXPECT_EQ(artFolder, "c:\\Grimhold\\art\\");
  EXPECT_EQ(saveFolder, "");  // missing value
  // Reads the store back to show that looking up the folders, one of them missing, wrote nothing
  // into it.
  std::ifstream in(home.path() / "registry.ini");
  std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(back, registry);
}

TEST_F(EditorConfigTest, WithoutASettingsStoreTheDataFoldersAreEmpty) {
  read_editor_paths();
  EXPECT_EQ(graphicsFolder, "");
  EXPECT_EQ(artFolder, "");
  EXPECT_EQ(saveFolder, "");
  EXPECT_FALSE(fs::exists(home.path() / "registry.ini"));
}

}  // namespace
