// The batch compile: a list of document and level names, one pair a line.
#include "editor/batch_compile.h"

#include <vector>

#include "event_code_support.h"
#include "level_compiler_fixture.h"
#include "platform/sys/paths.h"
#include "testdata/map_document.h"

namespace {

using BatchCompile = LevelCompilerTest;

int level_width(const std::string& name) {
  std::vector<uint8_t> bytes;
  if (!plat::read_file(name, bytes)) return 0;
  gh2test::LevelFileContents c;
  EXPECT_EQ(gh2test::check_level_file(bytes, &c), "") << name;
  return c.width;
}

TEST_F(BatchCompile, EachLineWithTwoNamesIsCompiledFromItsOwnDocument) {
  write_bytes("small.map", testdata::map_document_bytes(testdata::MapForm::current, testdata::MapDescription(10, 8)));
  write_bytes("wide.map", testdata::map_document_bytes(testdata::MapForm::current, testdata::MapDescription(40, 6)));
  write("list.txt",
        "small.map a.gh2\r\n"
        "only_one_name\r\n"
        "\r\n"
        "absent.map b.gh2\r\n"
        "  wide.map\tc.gh2  \r\n");
  EXPECT_EQ(batch_compile_levels("list.txt"), 2);
  EXPECT_EQ(level_width("a.gh2"), 10);
  EXPECT_FALSE(exists("b.gh2")) << "a document that cannot be loaded gives no level";
  EXPECT_EQ(level_width("c.gh2"), 40);
  EXPECT_FALSE(exists("only_one_name"));
}

TEST_F(BatchCompile, MissingListCompilesNothing) { EXPECT_EQ(batch_compile_levels("none.txt"), -1); }

}  // namespace
