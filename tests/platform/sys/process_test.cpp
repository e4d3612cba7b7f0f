/*
 * Covers splitting a command line, the last error kept per thread, and starting, watching and
 * closing child processes. The process tests run a small child program, either from beside the
 * test program or copied to where a path rule needs it, and judge it by its exit code or by the
 * file it writes. A started handle has to be closed by the test, which run_to_end does after
 * reading the exit code.
 */
#include "platform/sys/process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/sys/last_error.h"
#include "platform/sys/thread.h"
#include "support/beside_program.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::string>;

// In arguments, backslashes count only before a quote: pairs become one backslash, and an odd one
// left over makes the quote literal. So three and a quote give a backslash and a quote. Inside
// quotes, a doubled quote is one literal quote.
TEST(CommandLine, SplitsLikeTheRunTime) {
  struct Case {
    const char* line;
    Words words;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"prog", {"prog"}},
      {"\"c:\\Program Files\\gh2\\updater.exe\" a  b", {"c:\\Program Files\\gh2\\updater.exe", "a", "b"}},
      {"c:\\dir\\prog.exe\t\"two words\" x", {"c:\\dir\\prog.exe", "two words", "x"}},
      {"p a\"b c\"d", {"p", "ab cd"}},
      {"p \"\"", {"p", ""}},
      {"p a\\\"b", {"p", "a\"b"}},                 // \" is a quote
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},         // \\" is a backslash, then a quote opens
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},           // \\\" is a backslash and a quote
      {"p c:\\dir\\ x", {"p", "c:\\dir\\", "x"}},  // backslashes before no quote stay
      {"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},
      {"\"c:\\a b\\\" x", {"c:\\a b\\", "x"}},  // no escapes in the program name
  };
  for (const Case& c : cases) EXPECT_EQ(plat::split_command_line(c.line), c.words) << c.line;
}

TEST(LastError, PerThreadAndFromErrno) {
  plat::SetLastError(plat::ERROR_ACCESS_DENIED);
  // Starts as a nonzero value, so the check below proves that the new thread began with
  // ERROR_SUCCESS and not that nothing was stored.
  uint32_t seen = 1;
  std::thread([&] {
    seen = plat::GetLastError();
    plat::SetLastError(plat::ERROR_NOT_ENOUGH_MEMORY);
  }).join();
  EXPECT_EQ(seen, plat::ERROR_SUCCESS);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_ACCESS_DENIED);

  // Several errno values share a code, such as EACCES and EPERM. The 0 comes last, after a nonzero
  // result, and so shows that it clears the code instead of leaving the old one.
  const std::pair<int, uint32_t> cases[] = {{ENOENT, 2},   {ENOTDIR, 3}, {EACCES, 5},   {EPERM, 5},    {ENOMEM, 8},
                                            {EEXIST, 183}, {EROFS, 19},  {ENOSPC, 112}, {EDQUOT, 112}, {EFBIG, 223},
                                            {EIO, 1117},   {ELOOP, 31},  {0, 0}};
  for (auto [err, code] : cases) {
    plat::set_last_error_from_errno(err);
    EXPECT_EQ(plat::GetLastError(), code) << err;
  }
}

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProcessTest : public gh2test::PlatformTest {
 protected:
  // Copies the child program to a place of the test's choosing.
  fs::path install_child(const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(gh2test::beside_program(SYS_CHILD_PATH), to, fs::copy_options::overwrite_existing);
    return to;
  }
  // Takes over p: the handle is closed here and must not be used afterwards. The exit code is read
  // first because it needs the open handle.
  static int run_to_end(plat::Process* p) {
    EXPECT_EQ(plat::process_wait(p, plat::INFINITE), plat::WAIT_OBJECT_0);
    EXPECT_TRUE(plat::process_exited(p));
    const int code = plat::process_exit_code(p);
    plat::process_close(p);
    return code;
  }
};

TEST_F(ProcessTest, QuotedHostPathWithSpaceRunsAndItsExitIsSeen) {
  const fs::path child = install_child(home.path() / "Mein Spiel" / "sys_child");
  // "….exe" finds the file without the extension.
  plat::Process* p = plat::process_start("\"" + child.string() + ".exe\" exit 7");
  ASSERT_NE(p, nullptr);
  EXPECT_GT(plat::process_id(p), 0);
  EXPECT_EQ(run_to_end(p), 7);
}

TEST_F(ProcessTest, GamePathArgumentsAndWorkingFolder) {
  install_child(home.drive_c() / "Spiele" / "GH2" / "Updater");
  fs::create_directories(home.drive_c() / "Spiele" / "Work");
  const fs::path out = home.path() / "args.txt";
  plat::Process* p =
      plat::process_start("\"c:\\spiele\\gh2\\updater.exe\" args \"" + out.string() + "\" \"zwei Worte\" a\\\"b");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(run_to_end(p), 0);
  // The child writes one argument per line. The quoted pair of words stays together, and \"
  // arrives as a plain quote.
  EXPECT_EQ(read_all(out), "zwei Worte\na\"b\n");

  const fs::path cwd = home.path() / "cwd.txt";
  // The working folder is a game path as well, and is found despite its different case.
  p = plat::process_start("\"c:\\spiele\\gh2\\updater.exe\" cwd \"" + cwd.string() + "\"", "c:\\SPIELE\\work");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(run_to_end(p), 0);
  EXPECT_EQ(fs::path(read_all(cwd)), home.drive_c() / "Spiele" / "Work");
}

TEST_F(ProcessTest, StartFailuresSetTheLastError) {
  plat::SetLastError(0);
  // A missing folder is reported as a missing file here, unlike in the path functions, which give
  // ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(plat::process_start("\"c:\\nowhere\\prog.exe\" x"), nullptr);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(plat::process_start(""), nullptr);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_FILE_NOT_FOUND);
  // The program exists this time, so the error can only come from the working folder.
  plat::SetLastError(0);
  EXPECT_EQ(
      plat::process_start("\"" + gh2test::beside_program(SYS_CHILD_PATH).string() + "\" exit 0", "c:\\no such folder"),
      nullptr);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_DIRECTORY);
  const fs::path text = home.write("drive_c/readme.exe", "kein Programm");
  EXPECT_EQ(plat::process_start("\"" + text.string() + "\""), nullptr);
  EXPECT_EQ(plat::GetLastError(), plat::ERROR_ACCESS_DENIED);
}

TEST_F(ProcessTest, RunningProcessIsWatchedAndWaitTimesOutOnTheFakeClock) {
  const fs::path flag = home.path() / "go";
  plat::Process* p = plat::process_start("\"" + gh2test::beside_program(SYS_CHILD_PATH).string() + "\" waitfile \"" +
                                         flag.string() + "\"");
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(plat::process_exited(p));
  // 259 is the code given for a process that is still running; the child cannot leave before the
  // flag file exists.
  EXPECT_EQ(plat::process_exit_code(p), 259);
  EXPECT_EQ(plat::process_wait(p, 0), plat::WAIT_TIMEOUT);
  {
    // The timeout passes on the fake clock, which must have moved by at least 20 ms in ticks;
    // multiplying before the division keeps the fraction. The scope ends before the last wait,
    // which depends on the real child.
    gh2test::FakeClockScope fake;
    EXPECT_EQ(plat::process_wait(p, 20), plat::WAIT_TIMEOUT);
    EXPECT_GE(fake.clock().Counter(), 20 * fake.clock().Frequency() / 1000);
  }
  // The temporary stream closes at the end of the statement, so the file exists before the wait
  // starts.
  std::ofstream(flag) << "los";
  EXPECT_EQ(run_to_end(p), 0);
}

}  // namespace
