// Compiles the sample document and the largest generated document over the editor data set into
// the folder named on the command line, each checked by the level file checker, and writes beside
// them "expected.txt": per level a line "name width height troops events", then a line per troop
// "column row figures" from the document (the anchor cell, -1 -1 when the troop has none). Exit status 0 when every
// level was written and passed.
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
#include "editor/reset.h"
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
  const std::string fault = plat::read_file(path, file) ? gh2test::check_level_file(file) : "not read";
  if (!fault.empty()) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), fault.c_str());
    return false;
  }
  const EditorDocument& doc = editorDoc;
  expected << name << ' ' << doc.mapWidth << ' ' << doc.mapHeight << ' ' << doc.editorTroopCount << ' '
           << doc.eventCount + 1 << '\n';
  for (int32_t t = 0; t < doc.editorTroopCount; ++t) {
    // A troop whose anchor another troop's figures cover has none (-1, -1).
    int32_t col = -1, row = -1;
    for (int32_t r = 0; r < doc.mapHeight; ++r)
      for (int32_t c = 0; c < doc.mapWidth; ++c)
        if (editorDoc.cell(c, r).troopRef == t) col = c, row = r;
    expected << col << ' ' << row << ' ' << int{doc.editorTroops[t].figureCount} << '\n';
  }
  return true;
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
  const bool ok = compile_one(testdata::make_sample_document(), out, "sample", expected) &&
                  compile_one(testdata::make_large_document(100, 100, 7), out, "large", expected);
  free_editor_data();
  return ok ? 0 : 1;
}
