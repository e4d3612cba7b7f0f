/*
 * Checks that join_path sets a separator between folder and name only where one is needed, and how
 * it treats its fixed buffer.
 */
#include "data/join_path.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(JoinPathTest, JoinsWithOneBackslash) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
  };
  // An empty folder or one that already ends in either kind of slash gets no backslash; an empty
  // name still does.
  const Case cases[] = {
      {"Scripts", "gh2_1024.srp", "Scripts\\gh2_1024.srp"},
      {"c:\\gh2\\", "grf.dat", "c:\\gh2\\grf.dat"},
      {"", "deu.lng", "deu.lng"},
      {"/home/gh2/", "snd.key", "/home/gh2/snd.key"},
      {"c:\\gh2", "", "c:\\gh2\\"},
  };
  for (const Case& c : cases) EXPECT_STREQ(join_path(c.folder, c.name), c.joined);
}

TEST(JoinPathTest, ReturnsOneSharedBuffer) {
  const char* first = join_path("a", "b");
  const char* second = join_path("c", "d");
  EXPECT_EQ(first, second);
  // The first result has changed with the second call, so a path that is kept must be copied
  // before that.
  EXPECT_STREQ(first, "c\\d");
}

TEST(JoinPathTest, OverlongResultsAreCutAt255Characters) {
  const std::string folder(200, 'f');
  const std::string name(200, 'n');
  const std::string joined = join_path(folder.c_str(), name.c_str());
  EXPECT_EQ(joined.size(), 255u);
  // The 200 characters of the folder and the backslash leave room for 54 of the name.
  EXPECT_EQ(joined, (folder + "\\" + name).substr(0, 255));
}

}  // namespace
