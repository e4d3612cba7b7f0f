// Compiles the sample document, a large generated document and the largest level the editor can
// hold, over the editor data set, into the folder named on the command line; each level must pass
// the level file checker. Beside them "expected.txt": per level a line "name width height troops
// events structures", then per troop slot a line "column row figures" from the document (its anchor
// cell). Exit status 0 when every level was written and every troop kept its anchor cell.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/editor_config.h"
#include "editor/editor_data.h"
#include "editor/editor_document.h"
#include "editor/level_compiler.h"
#include "editor/map_file.h"
#include "editor/object_types.h"
#include "editor/reset.h"
#include "editor/unit_library.h"
#include "platform/sys/paths.h"
#include "support/level_checker.h"
#include "testdata/editor_dataset.h"
#include "testdata/large_document.h"
#include "testdata/map_document.h"

namespace {

bool compile_one(const testdata::MapDescription& d, const std::filesystem::path& out, const std::string& name,
                 std::ofstream& expected) {
  const auto bytes = testdata::map_document_bytes(testdata::MapForm::current, d);
  if (!plat::write_file("doc.map", bytes.data(), bytes.size()) || !load_map_file("doc.map")) return false;
  const std::string path = (out / (name + ".gh2")).string();
  if (!compile_level(path)) return false;
  std::vector<uint8_t> file;
  gh2test::LevelFileContents contents;
  const std::string fault = plat::read_file(path, file) ? gh2test::check_level_file(file, &contents) : "not read";
  if (!fault.empty()) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), fault.c_str());
    return false;
  }
  const EditorDocument& doc = editorDoc;
  expected << name << ' ' << doc.mapWidth << ' ' << doc.mapHeight << ' ' << doc.editorTroopCount << ' '
           << doc.eventCount + 1 << ' ' << contents.specials.size() << '\n';
  bool anchored = true;
  for (int32_t t = 0; t < doc.editorTroopCount; ++t) {
    int32_t col = -1, row = -1;
    for (int32_t r = 0; r < doc.mapHeight; ++r)
      for (int32_t c = 0; c < doc.mapWidth; ++c)
        if (editorDoc.cell(c, r).troopRef == t) col = c, row = r;
    if (col < 0) {
      std::fprintf(stderr, "%s: troop %d has lost its anchor cell\n", name.c_str(), t);
      anchored = false;
    }
    expected << col << ' ' << row << ' ' << int{doc.editorTroops[t].figureCount} << '\n';
  }
  return anchored;
}

// The largest level the editor can hold: 500 x 500 cells, 499 troops of at most 1999 figures in
// all, 511 events and 1999 gates whose type covers its whole 13 x 13 footprint in both phases.
testdata::MapDescription largest_document() {
  testdata::MapDescription d(kMaxMapSize, kMaxMapSize);
  int32_t filler = 0;  // the unit type of fewest figures
  for (int32_t t = 0; t < unitTypeCount; ++t)
    if (unitTypes[t].figureCount < unitTypes[filler].figureCount) filler = t;
  int32_t figures = 0;
  for (int k = 0; k < kMaxEditorTroops; ++k) {
    testdata::MapTroop t;
    t.column = 10 + (k % 25) * 20;
    t.row = 10 + (k / 25) * 24;
    t.slot = k;
    t.unitType = k % testdata::ids::kArchiveUnitTypes;
    const int32_t left = kMaxEditorTroops - k - 1;  // troops still to come, one figure each at least
    if (figures + unitTypes[t.unitType].figureCount + left * unitTypes[filler].figureCount > kMaxEditorFigures)
      t.unitType = filler;
    figures += unitTypes[t.unitType].figureCount;
    d.troops.push_back(t);
  }
  for (int e = 0; e < kMissionEventSlot; ++e) {
    const int col = e % kMaxMapSize, row = 2 + 2 * (e / kMaxMapSize);
    d.cell(col, row).tileEvent = static_cast<int16_t>(e);
    d.events.push_back({1, static_cast<uint8_t>(col), static_cast<uint8_t>(col >> 8), static_cast<uint8_t>(row), 0, 0});
  }
  for (int k = 0; k < 1999; ++k) {
    testdata::MapCell& cell = d.cell(3 + (k % 50) * 10, 5 + (k / 50) * 12);
    cell.objects[0] = testdata::ids::kGateObject;
    cell.objectCount = 1;
    cell.objectPhase = static_cast<int8_t>(k % 2);
  }
  return d;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path out = std::filesystem::absolute(argv[1]);
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(out / "home");
  plat::set_gh2_home(out / "home");
  const std::filesystem::path data = out / "home" / "editor";
  reset_editor_state();
  if (!testdata::write_editor_dataset(data.string(), {}) || !plat::set_current_dir(data.string())) return 1;
  read_editor_paths();
  if (load_editor_data([](const std::string&) {}) != 1) return 1;
  std::ofstream expected(out / "expected.txt");
  ObjectType& gate = objectTypes[testdata::ids::kGateObject];
  for (int phase = 0; phase < 2; ++phase)
    for (auto& row : gate.footprint[phase])
      for (auto& terrain : row) terrain = 20;
  const bool ok = compile_one(testdata::make_sample_document(), out, "sample", expected) &&
                  compile_one(testdata::make_large_document(100, 100, 7), out, "large", expected) &&
                  compile_one(largest_document(), out, "largest", expected);
  free_editor_data();
  return ok ? 0 : 1;
}
