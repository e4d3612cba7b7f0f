// Levels that the editor compiled load in the game as the document held them: map size, troops
// with their figures on their anchor cells, and every event.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "level_fixture.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/paths.h"
#include "support/beside_program.h"

namespace {

struct ExpectedTroop {
  int col, row, figures;
};
struct ExpectedLevel {
  std::string name;
  int width = 0, height = 0, troops = 0, events = 0, structures = 0;
  std::vector<ExpectedTroop> troopList;
};

// Reads blocks of one header line, a name and five numbers, followed by that level's troop lines.
// Lines that do not parse as a header are skipped, and a file that cannot be opened gives an empty
// list, which the size check in the test then catches.
std::vector<ExpectedLevel> expected_levels() {
  std::vector<ExpectedLevel> levels;
  std::ifstream in(gh2test::beside_program(GH2_COMPILED_LEVELS) / "expected.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    ExpectedLevel l;
    if (!(s >> l.name >> l.width >> l.height >> l.troops >> l.events >> l.structures)) continue;
    // The count is tested before the read, so the loop stops without taking the next level's
    // header: for 2 troops exactly two lines are read.
    for (int t = 0; t < l.troops && std::getline(in, line); ++t) {
      std::istringstream ts(line);
      ExpectedTroop e{};
      ts >> e.col >> e.row >> e.figures;
      l.troopList.push_back(e);
    }
    levels.push_back(l);
  }
  return levels;
}

class CompiledLevelLoad : public unittest::LevelFixture {};

TEST_F(CompiledLevelLoad, EditorLevelsLoadAndReadAsTheDocumentHeldThem) {
  const std::vector<ExpectedLevel> levels = expected_levels();
  ASSERT_EQ(levels.size(), 3u) << "the set-up compiled the sample, the large and the largest document";
  for (const ExpectedLevel& l : levels) {
    SCOPED_TRACE(l.name);
    const std::string file = (gh2test::beside_program(GH2_COMPILED_LEVELS) / (l.name + ".gh2")).string();
    ASSERT_EQ(load_level(file.c_str()), 1);
    // This load only proves that the whole load succeeds. It is dropped so that the bare read
    // below starts afresh.
    unload_level();
    // The sections as read, before the load places the troops (which may drop some at the map's edge).
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::read_file(file, bytes));
    // read_level_sections runs here without load_level around it, so the test empties scripts,
    // whose size is compared with the event count, and makes the level heap itself.
    scripts.clear();
    levelHeap = plat::heap_create();
    ASSERT_TRUE(read_level_sections(bytes.data(), bytes.size(), file.c_str()));
    EXPECT_EQ(mapWidth, l.width);
    EXPECT_EQ(mapHeight, l.height);
    EXPECT_EQ(loaded_troop_count(), l.troops);
    EXPECT_EQ(static_cast<int>(scripts.size()), l.events);
    EXPECT_EQ(complexCount, l.structures);
    for (int t = 0; t < l.troops; ++t) {
      SCOPED_TRACE(t);
      ASSERT_NE(troops[t], nullptr);
      const Troop& troop = *troops[t];
      const ExpectedTroop& e = l.troopList[static_cast<size_t>(t)];
      EXPECT_EQ(troop.figureCount, e.figures);
      // The expected figures are signed and the troop's are compared in 16 bits, so -1 in the text
      // would match 65535.
      EXPECT_EQ(troop.deployCol, static_cast<uint16_t>(e.col));
      EXPECT_EQ(troop.deployRow, static_cast<uint16_t>(e.row));
    }
    unload_level();
  }
}

}  // namespace
