/*
 * Checks the search that turns a file name into the path of an existing data file, the
 * file_missing test, and the small text helpers for searching and comparing. The search tests work
 * on a scratch drive c: and set the current folder inside it, because the program folder is
 * derived from there. They create files with make, then call locate, which runs the search on a
 * fixed buffer as it rewrites its argument in place. The text helper tests need none of this
 * set-up.
 */
#include "data/data_location.h"

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/registry.h"
#include "base/reset.h"
#include "base/text_search.h"
#include "data/reset.h"
#include "platform/sys/paths.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace {

// A drive c: under the temporary home, with the current folder c:\Dev\Debug\Bin, so the program
// folder is c:\Dev\.
class DataLocationTest : public gh2test::PlatformTest {
 protected:
  void SetUp() override {
    // The current folder belongs to the whole process and outlives the test, so the old one is
    // kept for TearDown; otherwise later tests would start in this test's folder.
    oldDir_ = plat::current_dir();
    fs::create_directories(home.drive_c() / "Dev" / "Debug" / "Bin");
    ASSERT_TRUE(plat::set_current_dir((home.drive_c() / "Dev" / "Debug" / "Bin").string()));
  }
  void TearDown() override { plat::set_current_dir(oldDir_); }
  gh2test::ResetState state{reset_data_state, reset_base_state};
  // Makes a file under drive c: and returns its host path.
  fs::path make(const std::string& relative) { return home.write("drive_c/" + relative, "data"); }
  // Looks a name up; the found path, or "" when it was not found (the buffer must then be unchanged).
  std::string locate(const std::string& name) {
    // The buffer is zeroed and at most 255 characters are copied, so the text stays terminated
    // even when the name is too long.
    char buffer[256] = {};
    std::strncpy(buffer, name.c_str(), sizeof buffer - 1);
    if (!locate_data_file(buffer)) {
      EXPECT_EQ(std::string(buffer), name);
      return std::string();
    }
    return buffer;
  }
  static bool same_file(const std::string& gamePath, const fs::path& file) {
    // The overload with an error code returns false for a missing file instead of throwing.
    // Comparing the files themselves also makes differences in case or spelling of the path
    // harmless.
    std::error_code ec;
    return fs::equivalent(plat::host_path(gamePath), file, ec);
  }

 private:
  std::string oldDir_;
};

TEST_F(DataLocationTest, APathThatExistsComesBackUnchanged) {
  make("Spiel/level.gh2");
  EXPECT_EQ(locate("c:\\Spiel\\level.gh2"), "c:\\Spiel\\level.gh2");
}

TEST_F(DataLocationTest, TheProgramFolderIsCutBeforeDebug) {
  // The file lies beside Debug, not below it, so a search from c:\Dev\Debug\Bin reaches it only
  // from the cut folder c:\Dev\.
  const fs::path file = make("Dev/gh2level/Scripts/anim.txt");
  const std::string found = locate("anim.txt");
  ASSERT_FALSE(found.empty());
  EXPECT_TRUE(same_file(found, file)) << found;
  EXPECT_NE(found.find("Dev"), std::string::npos);
  EXPECT_EQ(found.find("Debug"), std::string::npos) << found;
}

TEST_F(DataLocationTest, ArchivesAreSoughtInLibFoldersAndOtherFilesInLevelFolders) {
  struct Case {
    const char* name;
    const char* folder;  // under c:\ (the drive's root and standard folders)
    bool found;
  };
  // A name ending in key or dat, in either case, counts as an archive and is found in gh2lib and
  // lib; menu.srp is found in gh2level and Scripts. The drive's root, written as a dot, serves
  // both kinds.
  const Case cases[] = {
      {"units.key", "gh2lib", true},   {"units.DAT", "lib", true},     {"units.key", "gh2level", false},
      {"units.dat", "Scripts", false}, {"menu.srp", "gh2level", true}, {"menu.srp", "Scripts", true},
      {"menu.srp", "lib", false},      {"menu.srp", "gh2lib", false},  {"menu.srp", ".", true},
      {"units.key", ".", true},
  };
  for (const Case& c : cases) {
    const fs::path file = make(std::string(c.folder) + "/" + c.name);
    // Starts the search afresh, so that nothing kept from an earlier case decides this one.
    reset_data_location();
    const std::string found = locate(c.name);
    EXPECT_EQ(!found.empty(), c.found) << c.name << " in " << c.folder;
    if (c.found) {
      EXPECT_TRUE(same_file(found, file)) << found;
    }
    // Without this, menu.srp left in gh2level would still be found in the later cases that expect
    // a miss in lib and gh2lib.
    fs::remove(file);
  }
}

TEST_F(DataLocationTest, RegistryFoldersComeFirst) {
  make("Sound/snd.dat");
  make("gh2lib/snd.dat");
  // Both folders hold the file, so the result shows which is tried first. The folder in the
  // request does not exist; only its file name is carried over.
  write_registry_string("GH2_SND", "c:\\Sound");
  EXPECT_EQ(locate("x:\\missing\\snd.dat"), "c:\\Sound\\snd.dat");
}

TEST_F(DataLocationTest, TheDataFolderAndItsSubfoldersAreSearched) {
  const fs::path file = make("Daten/modelle/tree.asc");
  std::strcpy(saveDir, "c:\\Daten");
  EXPECT_EQ(locate("tree.asc"), "c:\\Daten\\modelle\\tree.asc");
  EXPECT_TRUE(same_file("c:\\Daten\\modelle\\tree.asc", file));
}

// An empty result stands for not found, and locate has by then checked that the buffer still holds
// the whole name.
TEST_F(DataLocationTest, AFileFoundNowhereLeavesTheBufferAlone) { EXPECT_EQ(locate("c:\\nowhere\\ghost.bik"), ""); }

TEST_F(DataLocationTest, FileMissingSeesFilesAndFolders) {
  make("Spiel/a.txt");
  EXPECT_EQ(file_missing("c:\\Spiel\\a.txt"), 0);
  // Case does not matter, even where the host's file system tells it apart. A folder counts as
  // present, an empty name as missing.
  EXPECT_EQ(file_missing("c:\\SPIEL\\A.TXT"), 0);
  EXPECT_EQ(file_missing("c:\\Spiel"), 0);
  EXPECT_EQ(file_missing("c:\\Spiel\\b.txt"), 1);
  EXPECT_EQ(file_missing(""), 1);
}

TEST(TextSearchTest, FindText) {
  const char* line = "gh2.exe nosound window";
  EXPECT_EQ(find_text(line, "sound"), line + 10);
  EXPECT_EQ(find_text(line, "Sound"), nullptr);
  // An empty search text matches at the start of the line, but an empty line gives null even for
  // an empty search text.
  EXPECT_EQ(find_text(line, ""), line);
  EXPECT_EQ(find_text("", ""), nullptr);
  EXPECT_EQ(find_text("low", "lower"), nullptr);
}

TEST(TextSearchTest, FindCharAndLastChar) {
  const char* path = "c:\\a\\b.txt";
  EXPECT_EQ(find_char(path, '\\'), path + 2);
  EXPECT_EQ(find_last_char(path, '\\'), path + 4);
  // The terminating zero is not part of the text here, unlike with strchr, which would return its
  // address.
  EXPECT_EQ(find_char(path, 0), nullptr);
  EXPECT_EQ(find_char(path, 'z'), nullptr);
  EXPECT_EQ(find_last_char("", 'a'), nullptr);
}

TEST(TextSearchTest, TextDiffers) {
  // The result is 0 for equal and 1 for different within the given length: 8 characters cover the
  // prefix and leave out the x. A length beyond both texts stops at their end, and a length of 0
  // finds no difference.
  EXPECT_EQ(text_differs("GH2_LNG:x", "GH2_LNG:", 8), 0);
  EXPECT_EQ(text_differs("GH2_LNX", "GH2_LNG", 7), 1);
  EXPECT_EQ(text_differs("ab", "abc", 3), 1);
  EXPECT_EQ(text_differs("ab", "ab", 10), 0);
  EXPECT_EQ(text_differs("x", "y", 0), 0);
}

}  // namespace
