#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/sys/file_replace.h"
#include "platform/sys/last_error.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace {

using FileReplace = gh2test::PlatformTest;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool replace(const fs::path& p, const std::string& text) {
  return plat::replace_file(p.string(), text.data(), text.size());
}

// No temporary file is left in the folder.
void expect_no_temporary(const fs::path& folder) {
  for (const auto& e : fs::directory_iterator(folder)) EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST_F(FileReplace, ReplacesARegularFileOrTheOneALinkNames) {
  const fs::path dir = home.path() / "saves";
  fs::create_directories(dir / "real");
  // A new file, an old one, a link to a file in another folder and a link to that link.
  EXPECT_TRUE(replace(dir / "new.ghs", "new"));
  EXPECT_EQ(slurp(dir / "new.ghs"), "new");
  home.write("saves/old.ghs", "old");
  EXPECT_TRUE(replace(dir / "old.ghs", "renewed"));
  EXPECT_EQ(slurp(dir / "old.ghs"), "renewed");

  home.write("saves/real/game.ghs", "old");
  fs::create_symlink(dir / "real" / "game.ghs", dir / "link.ghs");
  fs::create_symlink(dir / "link.ghs", dir / "link2.ghs");
  for (const char* name : {"link.ghs", "link2.ghs"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(replace(dir / name, name));
    EXPECT_TRUE(fs::is_symlink(dir / name));
    EXPECT_EQ(slurp(dir / "real" / "game.ghs"), name);
  }
  // A stale temporary file that is a link is not written through.
  home.write("saves/victim", "victim");
  fs::create_symlink(dir / "victim", dir / "old.ghs.tmp");
  EXPECT_TRUE(replace(dir / "old.ghs", "again"));
  EXPECT_EQ(slurp(dir / "victim"), "victim");
  EXPECT_EQ(slurp(dir / "old.ghs"), "again");
  expect_no_temporary(dir);
  expect_no_temporary(dir / "real");
}

TEST_F(FileReplace, RefusesWhatIsNoRegularFileAndWritesNothing) {
  const fs::path dir = home.path() / "saves";
  fs::create_directories(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", dir / "device");
  fs::create_symlink(dir / "missing", dir / "dangling");
  fs::create_symlink(dir / "folder", dir / "folderlink");
  for (const char* name : {"folder", "pipe", "device", "dangling", "folderlink"}) {
    SCOPED_TRACE(name);
    const fs::file_status before = fs::symlink_status(dir / name);
    plat::SetLastError(0);
    EXPECT_FALSE(replace(dir / name, "save"));
    EXPECT_EQ(plat::GetLastError(), plat::ERROR_ACCESS_DENIED);
    EXPECT_EQ(fs::symlink_status(dir / name).type(), before.type());
  }
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  expect_no_temporary(dir);
}

// A write that fails part way (here a file size limit, as a full disk does) leaves the old file,
// no temporary file, and the reason in the last error.
TEST_F(FileReplace, FailedWriteKeepsTheOldFileAndGivesTheReason) {
  const fs::path dir = home.path() / "saves";
  home.write("saves/game.ghs", "old");
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool ok = replace(dir / "game.ghs", std::string(5000, 'x'));
    _exit(!ok && plat::GetLastError() == plat::ERROR_FILE_TOO_LARGE ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(slurp(dir / "game.ghs"), "old");
  expect_no_temporary(dir);

  // A folder that does not exist.
  EXPECT_FALSE(replace(dir / "none" / "game.ghs", "x"));
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
}

}  // namespace
