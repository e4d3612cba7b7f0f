// Writes an archive pair from files: gh2_mktestdata <out.dat> <out.key> [--noheads] [--tag TAG] file...
// Each file becomes one entry, in the order given; "-" makes an index without an entry.
// gh2_mktestdata editor <folder> writes the editor's data set and a sample document there.
// gh2_mktestdata fuzz-seeds <dir> writes the seeds of the fuzz targets.
// gh2_mktestdata battle <folder> writes the game's battle data set there (its registry values into
// the settings store of $GH2_HOME) and a level "battle.gh2" of two armies to fight on it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sys/paths.h"
#include "testdata/battle_dataset.h"
#include "testdata/editor_dataset.h"
#include "testdata/fuzz_seeds.h"
#include "testdata/testdata.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "editor") == 0) return testdata::write_editor_sample(argv[2]) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "fuzz-seeds") == 0) return testdata::write_fuzz_seeds(argv[2]) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "battle") == 0) {
    const std::string level = std::string(argv[2]) + "/battle.gh2";
    return testdata::write_battle_dataset(argv[2]) && testdata::write_level(level, testdata::battle_level_recipe({}))
               ? 0
               : 1;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s out.dat out.key [--noheads] [--tag TAG] file...\n", argv[0]);
    return 2;
  }
  bool heads = true;
  std::string tag = "GRAPHIC  ";
  std::vector<testdata::ArchiveEntry> entries;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--noheads") == 0) {
      heads = false;
    } else if (std::strcmp(argv[i], "--tag") == 0 && i + 1 < argc) {
      tag = argv[++i];
    } else if (std::strcmp(argv[i], "-") == 0) {
      entries.push_back({tag, {}, false});
    } else {
      testdata::ArchiveEntry e;
      e.tag = tag;
      if (!plat::read_file(argv[i], e.payload)) {
        std::fprintf(stderr, "cannot read %s\n", argv[i]);
        return 1;
      }
      entries.push_back(std::move(e));
    }
  }
  if (!testdata::write_archive(argv[1], argv[2], entries, heads)) {
    std::fprintf(stderr, "cannot write %s / %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
