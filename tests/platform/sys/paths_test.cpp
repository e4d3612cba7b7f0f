/*
 * Checks the translation of drive-letter paths to host paths and the file operations built on it.
 * Drive folders such as drive_c lie in the fixture's home, and tests put files there by host path,
 * then reach them through Windows spellings that differ in case. Operations report failure by
 * their result and leave the reason in the last error, which has to be read before another call
 * can change it. Relative paths depend on the process-wide current folder, so the test that
 * changes it restores it.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/sys/last_error.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace {

// Keeps the current folder of the test program as it was.
class CwdGuard {
 public:
  // Restoring in the destructor also covers an ASSERT that leaves the test early. As a local of
  // the test body, the guard runs before the fixture is torn down.
  CwdGuard() : saved_(fs::current_path()) {}
  ~CwdGuard() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

using Paths = gh2test::PlatformTest;

// Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty string,
// so a comparison with expected content fails.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Paths, DrivePathFindsExistingFileWithoutRegardToCase) {
  fs::path file = home.write("drive_c/movie3/testani0001.tga", "TGA");
  EXPECT_EQ(plat::host_path("c:\\Movie3\\TestAni0001.TGA"), file);
  EXPECT_EQ(plat::host_path("C:/MOVIE3/testani0001.tga"), file);
  EXPECT_TRUE(plat::file_exists("c:\\Movie3\\TestAni0001.TGA"));
  EXPECT_FALSE(plat::dir_exists("c:\\Movie3\\TestAni0001.TGA"));
  EXPECT_TRUE(plat::dir_exists("c:\\MOVIE3\\"));
}

TEST_F(Paths, MissingComponentsKeepTheirSpelling) {
  home.write("drive_d/Data/x.txt", "x");
  // The existing folder is found as "Data" and takes its spelling on disk; from the first missing
  // component on, the caller's spelling is kept.
  EXPECT_EQ(plat::host_path("D:\\data\\New\\File.TXT"), home.path() / "drive_d/Data/New/File.TXT");
  // "sub" does not exist, yet ".." cancels it, so the dots are resolved on the path text and not
  // by walking folders.
  EXPECT_EQ(plat::host_path("d:\\.\\data\\sub\\..\\x.txt"), home.path() / "drive_d/Data/x.txt");
  // ".." at the root of a drive stays inside the drive.
  EXPECT_EQ(plat::host_path("c:\\..\\..\\etc"), home.path() / "drive_c/etc");
}

// Needs a file system that tells case apart, since both files must exist side by side.
TEST_F(Paths, ExactSpellingWinsOverOtherCase) {
  home.write("drive_c/a/File.txt", "upper");
  home.write("drive_c/a/file.txt", "lower");
  EXPECT_EQ(plat::host_path("c:\\a\\file.txt"), home.path() / "drive_c/a/file.txt");
  EXPECT_EQ(plat::host_path("c:\\a\\File.txt"), home.path() / "drive_c/a/File.txt");
}

TEST_F(Paths, RelativePathsFollowTheCurrentFolder) {
  CwdGuard cwd;
  home.write("drive_c/Game/Data/a.key", "k");
  ASSERT_TRUE(plat::set_current_dir("c:\\game"));
  EXPECT_TRUE(plat::file_exists("data\\A.KEY"));
  // The current folder contributes its spelling on disk, "Game", although it was set as "c:\game";
  // the relative part keeps the caller's "data".
  EXPECT_EQ(plat::full_path("data\\..\\data\\a.key"), "c:\\Game\\data\\a.key");
  EXPECT_EQ(plat::full_path("c:\\x\\.\\y\\..\\z"), "c:\\x\\z");
  EXPECT_EQ(plat::full_path("c:\\"), "c:\\");
  // A path with a leading slash stays a host path, with forward slashes and no drive.
  EXPECT_EQ(plat::full_path("/usr/./lib/../bin"), "/usr/bin");
  EXPECT_FALSE(plat::set_current_dir("c:\\nowhere"));
  // ".." climbs the current folder, and stops at the root of the drive that holds it.
  ASSERT_TRUE(plat::set_current_dir("c:\\game\\data"));
  EXPECT_EQ(plat::host_path("..\\data\\a.key"), home.path() / "drive_c/Game/Data/a.key");
  EXPECT_TRUE(plat::file_exists("..\\DATA\\a.key"));
  // Two of the four ".." climb from Data to the root of drive_c; the other two have no effect.
  EXPECT_EQ(plat::host_path("..\\..\\..\\..\\etc"), home.path() / "drive_c/etc");
  EXPECT_EQ(plat::full_path("..\\..\\..\\..\\etc"), "c:\\etc");
}

TEST_F(Paths, CreateDirectories) {
  EXPECT_TRUE(plat::create_dir("c:\\"));  // drive_c does not exist yet in a fresh home
  EXPECT_TRUE(plat::create_dir("c:\\Save"));
  EXPECT_FALSE(plat::create_dir("C:\\SAVE"));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_ALREADY_EXISTS);
  // create_dir makes one level only, so the missing parent "a" is an error. create_dirs makes the
  // whole chain and also accepts one that exists.
  EXPECT_FALSE(plat::create_dir("c:\\a\\b"));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(plat::create_dirs("c:\\a\\b\\c"));
  EXPECT_TRUE(plat::create_dirs("C:\\A\\B\\C"));  // already there
  EXPECT_TRUE(fs::is_directory(home.path() / "drive_c/a/b/c"));
}

TEST_F(Paths, FileOperationsSetWindowsErrors) {
  fs::path src = home.write("drive_c/f/Old.txt", "old");
  home.write("drive_c/f/new.txt", "previous");

  // With true as the last argument, an existing target stops the copy. It is found although its
  // case differs.
  EXPECT_FALSE(plat::copy_file("c:\\f\\old.txt", "c:\\f\\NEW.TXT", true));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(plat::copy_file("c:\\f\\old.txt", "c:\\f\\copy.txt", true));
  EXPECT_EQ(slurp(home.path() / "drive_c/f/copy.txt"), "old");

  EXPECT_TRUE(plat::rename_replace("c:\\F\\OLD.TXT", "c:\\f\\New.Txt"));
  EXPECT_FALSE(fs::exists(src));
  // The replaced file keeps its name on disk, new.txt, and not the spelling "New.Txt" from the
  // call.
  EXPECT_EQ(slurp(home.path() / "drive_c/f/new.txt"), "old");

  EXPECT_FALSE(plat::delete_file("c:\\f\\gone.txt"));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
  // A missing folder gives ERROR_PATH_NOT_FOUND; a missing file in an existing folder gives
  // ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(plat::rename_replace("c:\\nodir\\a.txt", "c:\\f\\b.txt"));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(plat::copy_file("c:\\f\\gone.txt", "c:\\f\\b.txt", false));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(plat::delete_file("c:\\f\\COPY.txt"));
}

// The vectors are compared in order, so the sorting is tested too: it ignores case, as byte order
// would put "Sub.gh2" before "map2.gh2". "*.*" also matches "readme", which has no dot, and "*"
// lists no "." or ".." entries.
TEST_F(Paths, FindFilesMatchesWildcardsWithoutRegardToCase) {
  home.write("drive_c/lv/Map1.GH2", "1234");
  home.write("drive_c/lv/map2.gh2", "");
  home.write("drive_c/lv/readme", "r");
  fs::create_directories(home.path() / "drive_c/lv/Sub.gh2");

  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"c:\\LV\\*.gh2", {"Map1.GH2", "map2.gh2", "Sub.gh2"}},
      {"c:\\lv\\map?.*", {"Map1.GH2", "map2.gh2"}},
      {"c:\\lv\\*.*", {"Map1.GH2", "map2.gh2", "readme", "Sub.gh2"}},
      {"c:\\lv\\*", {"Map1.GH2", "map2.gh2", "readme", "Sub.gh2"}},
      {"c:\\lv\\README", {"readme"}},
      {"c:\\lv\\*.txt", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const plat::FindEntry& e : plat::find_files(c.pattern)) names.push_back(e.name);
    EXPECT_EQ(names, c.names) << c.pattern;
  }

  auto entries = plat::find_files("c:\\lv\\*");
  ASSERT_EQ(entries.size(), 4u);
  // Relies on that order: entry 0 is Map1.GH2 with its 4 bytes, entry 3 the folder Sub.gh2.
  EXPECT_EQ(entries[0].size, 4u);
  EXPECT_EQ(entries[0].attributes & plat::FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_NE(entries[3].attributes & plat::FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_GT(entries[0].writeTime, 0);

  EXPECT_TRUE(plat::find_files("c:\\missing\\*").empty());
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_PATH_NOT_FOUND);
}

// Only a folder named drive_ plus one lowercase letter counts. That rules out drive_X, drive_cc,
// drive_1 and the bare drive_, and drive_e because it is a file. The result is in letter order,
// though drive_d is created first.
TEST_F(Paths, TheDrivesAreTheDriveFoldersOfTheHome) {
  for (const char* folder : {"drive_d", "drive_c", "drive_X", "drive_cc", "drive_1", "drive_", "other"})
    fs::create_directories(home.path() / folder);
  home.write("drive_e", "a file, not a drive");
  EXPECT_EQ(plat::logical_drives(), (std::vector<std::string>{"C:\\", "D:\\"}));
}

TEST_F(Paths, ProgramPathIsThisTestProgram) {
  std::string exe = plat::program_path();
  EXPECT_TRUE(fs::is_regular_file(exe)) << exe;
  EXPECT_EQ(plat::program_dir(), fs::path(exe).parent_path().string());
}

// A line end closes a line and opens no new one, so "a\nb" and "a\r\nb\r\n" both give two lines
// and empty text gives none. A blank line in between is kept, and a lone "\r" is part of the text.
TEST_F(Paths, TextLinesEndWithCrLfOrLf) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}}, {"a\nb", {"a", "b"}}, {"a\r\n\r\nb\n", {"a", "", "b"}}, {"", {}},
      {"x\ry\n", {"x\ry"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    plat::split_text_lines(c.text, lines);
    EXPECT_EQ(lines, c.lines) << c.text;
  }

  ASSERT_TRUE(plat::create_dirs("c:\\t"));
  // Mixes both line ends, leaves the last line open and holds a byte that is not valid UTF-8,
  // which must come back unchanged.
  const std::string text = "Schlacht:\r\n  TEXT: \"\xe4\"\nEnde";
  ASSERT_TRUE(plat::write_file("c:\\t\\Menu.txt", text.data(), text.size()));
  std::vector<std::string> lines;
  ASSERT_TRUE(plat::read_text_lines("C:\\T\\MENU.TXT", lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"Schlacht:", "  TEXT: \"\xe4\"", "Ende"}));
  EXPECT_FALSE(plat::read_text_lines("c:\\t\\none.txt", lines));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
}

}  // namespace
