/*
 * Looks up data built into the program by type and name, both without regard to case, and checks
 * that tables registered at run time join the search. A lookup fills a Resource with a pointer and
 * a size.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/sys/resources.h"

namespace {

// fixtures/Test.srp is built into this test program as a resource of type "MY".
TEST(Resources, FoundByTypeAndNameWithoutRegardToCase) {
  const std::string expected = "MENU:\r\n  TEXT: \"built-in\"\r\n";
  for (auto [type, name] : {std::pair{"MY", "Test.srp"}, {"my", "TEST.SRP"}, {"My", "test.srp"}}) {
    plat::Resource r;
    ASSERT_TRUE(plat::find_resource(type, name, r)) << type << " " << name;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data), r.size), expected);
  }
}

TEST(Resources, UnknownTypeOrNameIsNotFound) {
  plat::Resource r;
  EXPECT_FALSE(plat::find_resource("BITMAP", "Test.srp", r));
  // A name must match in full; a leading part is not enough.
  EXPECT_FALSE(plat::find_resource("MY", "Test.sr", r));
  EXPECT_FALSE(plat::find_resource("MY", "", r));
  EXPECT_EQ(r.data, nullptr);
}

TEST(Resources, LaterTablesAreSearchedToo) {
  // The lookup hands out this very pointer and no copy, so the bytes must outlive every use of the
  // resource; static storage ensures that.
  static const unsigned char bytes[] = {1, 2, 3};
  static const plat::ResourceEntry table[] = {{"BITMAP", "101", bytes, sizeof bytes}};
  ASSERT_TRUE(plat::register_resources(table, 1));
  plat::Resource r;
  ASSERT_TRUE(plat::find_resource("bitmap", "101", r));
  EXPECT_EQ(r.data, bytes);
  EXPECT_EQ(r.size, 3u);
}

}  // namespace
