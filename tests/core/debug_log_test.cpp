/*
 * Checks the two debug logs, the loader for whole files and the helpers that strip blanks. The
 * fixture makes the test's home the current directory, because the logs are opened by bare file
 * name, and closes them before it goes back. DEBUG.LOG starts empty, while DEBUG2.LOG is added to;
 * resetting either one empties it.
 */
#include "core/debug_log.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/reset.h"
#include "platform/sys/paths.h"
#include "support/testsupport.h"

namespace {

class DebugLogTest : public gh2test::PlatformTest {
 protected:
  DebugLogTest() {
    oldDir = plat::current_dir();
    plat::set_current_dir(home.path().string());
  }
  ~DebugLogTest() override {
    close_debug_logs();
    plat::set_current_dir(oldDir);
  }
  std::string read(const char* name) const {
    std::ifstream in(home.path() / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string oldDir;
  gh2test::ResetState state{reset_core_state};
};

TEST_F(DebugLogTest, FirstLogStartsEmptyAndMirrorsToTheDebugger) {
  home.write("DEBUG.LOG", "old\n");
  debug_log("pass %d\n", 7);
  EXPECT_EQ(read("DEBUG.LOG"), "pass 7\n");  // flushed at once
  close_debug_log();
  EXPECT_EQ(read("DEBUG.LOG"), "pass 7\nlog closed\n");
  // Only the logged line goes to the debugger; the closing line stands in the file alone.
  EXPECT_EQ(plat::dialog_debug_output(), std::vector<std::string>{"pass 7\n"});
  reset_debug_log();
  EXPECT_EQ(read("DEBUG.LOG"), "");
}

TEST_F(DebugLogTest, SecondLogKeepsEarlierContents) {
  home.write("DEBUG2.LOG", "old\n");
  open_debug_log2();
  close_debug_log2();
  open_debug_log2();
  close_debug_log2();
  // Both closing lines follow the old text, so neither opening cut the file short.
  EXPECT_EQ(read("DEBUG2.LOG"), "old\nlog2 closed\nlog2 closed\n");
  reset_debug_log2();
  EXPECT_EQ(read("DEBUG2.LOG"), "");
}

TEST_F(DebugLogTest, WholeFileIsLoadedOrNothing) {
  home.write("data.bin", "abc");
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(load_whole_file("data.bin", bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));
  // The buffer still holds the three bytes of the load before; a failed load must empty it, not
  // leave them there.
  EXPECT_FALSE(load_whole_file("missing.bin", bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST(DebugText, BlanksAreSkippedAndTrimmed) {
  EXPECT_STREQ(skip_blanks("  a b "), "a b ");
  EXPECT_STREQ(skip_blanks(""), "");
  // An array and not a literal, because the blanks are cut off in place and a literal must not be
  // written to.
  char text[] = "a b   ";
  EXPECT_STREQ(trim_trailing_blanks(text), "a b");
  char blanks[] = "   ";
  EXPECT_STREQ(trim_trailing_blanks(blanks), "");
}

}  // namespace
