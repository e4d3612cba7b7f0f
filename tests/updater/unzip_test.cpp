// The updater's pieces called directly: entry names, folders, backups across retries, "zlib.neu".
#include <gtest/gtest.h>

#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"
#include "updater/file_install.h"
#include "updater/reset.h"
#include "updater/status_window.h"
#include "updater/unzip_update.h"
#include "updater/updater.h"
#include "updater_fixture.h"

namespace {

using namespace updtest;

// Both kinds of slash separate folders, and ".." is accepted as long as the path stays below the
// target: "a\..b\c" merely has a folder whose name begins with dots, while "a\..\..\x" climbs one
// level too far. "a\.." ends at the target folder itself, and "c:x" is refused for its drive even
// without a slash.
TEST(EntryName, OnlyNamesInsideTheTargetFolderAreSafe) {
  struct Case {
    const char* name;
    bool safe;
  };
  const Case cases[] = {
      {"c.txt", true},
      {"a\\b.txt", true},
      {"a/b/c.txt", true},
      {"a\\..b\\c", true},
      {"..\\evil.txt", false},
      {"../evil.txt", false},
      {"a\\..\\..\\x", false},
      {"a\\..", false},
      {"\\tmp\\x", false},
      {"/tmp/x", false},
      {"c:\\windows\\x", false},
      {"c:x", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(entry_name_safe(c.name), c.safe) << c.name;
}

// The updater is given paths on drive c:, the checks use `game`, the real folder behind "c:\Game"
// in the temporary home.
class UnzipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = home.drive_c() / "Game";
    fs::create_directories(game);
  }
  gh2test::ResetState state{reset_updater_state};
  gh2test::TempHome home;
  gh2test::FakeClockScope clock;
  gh2test::DialogRecorder dialogs;
  fs::path game;
};

TEST_F(UnzipTest, CreateFoldersMakesEveryLevel) {
  EXPECT_EQ(create_folders("c:\\Game\\one\\two\\three"), 1);
  EXPECT_TRUE(fs::is_directory(game / "one" / "two" / "three"));
  EXPECT_EQ(create_folders("c:\\Game\\one\\two\\three\\"), 1);  // all there already
  write_text(game / "file", "x");
  // A plain file stands where a folder is needed, so the call reports 0; folders that exist
  // already still count as success.
  EXPECT_EQ(create_folders("c:\\Game\\file\\sub"), 0);
}

TEST_F(UnzipTest, RetryDoesNotBackUpWhatThisRunInstalled) {
  write_text(game / "c.txt", "original");
  make_zip(game / "gh2.zip", {{"c.txt", "update"}});
  UnzipRun run;
  ASSERT_EQ(unzip_update("c:\\Game\\gh2.zip", nullptr, "c:\\Game", true, "c:\\Game\\Backup", run), 0);
  // The same `run` is passed again, as in a retry. By now c.txt holds "update", and a second
  // backup would replace the saved "original" with it. The target's closing backslash must not
  // make the file look like another one.
  ASSERT_EQ(unzip_update("c:\\Game\\gh2.zip", nullptr, "c:\\Game\\", true, "c:\\Game\\Backup", run), 0);
  EXPECT_EQ(read_text(game / "c.txt"), "update");
  EXPECT_EQ(read_text(game / "Backup" / "c.txt"), "original");
}

TEST_F(UnzipTest, EntryNameSelectsOneEntryWithoutRegardToCase) {
  make_zip(game / "gh2.zip", {{"Data/One.txt", "1"}, {"data/two.txt", "2"}});
  UnzipRun run;
  // The wanted name differs from the stored "Data/One.txt" in case and in its slash, and still
  // matches.
  ASSERT_EQ(unzip_update("c:\\Game\\gh2.zip", "DATA\\ONE.TXT", "c:\\Game", false, "", run), 0);
  EXPECT_EQ(read_text(game / "One.txt"), "1");  // without keep paths: the file name only
  EXPECT_FALSE(fs::exists(game / "two.txt"));
  EXPECT_FALSE(fs::exists(game / "Data"));
}

TEST_F(UnzipTest, ZlibIsRenewedOnlyWhenTheNewCopyExists) {
  const std::string before = plat::current_dir();
  // renew_zlib takes no path and works in the current folder. That folder belongs to the whole
  // process, so the test restores it at the end.
  ASSERT_TRUE(plat::set_current_dir("c:\\Game"));
  write_text(game / "zlib.dll", "old");
  renew_zlib();
  EXPECT_EQ(read_text(game / "zlib.dll"), "old");
  // The upper case name must be found as well; the updater run test uses "zlib.neu".
  write_text(game / "ZLIB.NEU", "new");
  renew_zlib();
  EXPECT_EQ(read_text(game / "zlib.dll"), "new");
  EXPECT_FALSE(fs::exists(game / "ZLIB.NEU"));
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
  plat::set_current_dir(before);
}

}  // namespace
