// The batch compile: a list of document and level names, one pair a line.
#include "editor/batch_compile.h"

#include <vector>

#include "event_code_support.h"
#include "level_compiler_fixture.h"
#include "platform/sys/paths.h"
#include "testdata/map_document.h"

namespace {

using BatchCompile = LevelCompilerTest;

// Runs batch_compile_levels() over small list files and checks both the result it returns and the
// level files it leaves. The documents are generated into the test folder, and level_width() reads
// a compiled level back: it gives 0 for a file that cannot be read, otherwise the level checker
// has to accept the bytes. The differing widths, 10 and 40, show which document a level was
// compiled from.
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
  const BatchCompileResult result = batch_compile_levels("list.txt");
  EXPECT_EQ(result.list, BatchCompileResult::List::read);
  // Three lines hold two names; absent.map counts as a pair but cannot be loaded, so only two
  // levels are written.
  EXPECT_EQ(result.pairs, 3);
  EXPECT_EQ(result.written, 2);
  EXPECT_EQ(level_width("a.gh2"), 10);
  EXPECT_FALSE(exists("b.gh2")) << "a document that cannot be loaded gives no level";
  EXPECT_EQ(level_width("c.gh2"), 40);
  EXPECT_FALSE(exists("only_one_name"));
}

TEST_F(BatchCompile, AMissingFileOrOneThatIsNoListCompilesNothing) {
  write_bytes("doc.map", testdata::map_document_bytes(testdata::MapForm::current, testdata::MapDescription(10, 8)));
  // Names alone do not make a list: no line here has two of them.
  write("names.txt", "doc.map\r\n\r\nlevel.gh2\r\n");
  write("empty.txt", "");
  struct Case {
    const char* list;
    BatchCompileResult::List expected;
  };
  const Case cases[] = {{"none.txt", BatchCompileResult::List::unreadable},
                        {"doc.map", BatchCompileResult::List::notAList},
                        {"names.txt", BatchCompileResult::List::notAList},
                        {"empty.txt", BatchCompileResult::List::notAList}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    const BatchCompileResult result = batch_compile_levels(c.list);
    EXPECT_EQ(result.list, c.expected);
    EXPECT_EQ(result.written, 0);
  }
  // doc.map is 10 wide, so a width still at 100 shows that it was never loaded.
  EXPECT_EQ(editorDoc.mapWidth, 100) << "no document was loaded";
  EXPECT_FALSE(exists("level.gh2"));
}

}  // namespace
