// The pieces of the editor data set (editor_dataset.h): the catalogues of tiles and objects that the
// archives, "kchinfo.dat", "objinfo.dat" and the text tables share, and the builders of each group
// of files. Internal to the test data library.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "testdata/editor_dataset.h"
#include "testdata/testdata.h"

namespace testdata::dataset {

// A graphics archive under construction: entry 0 is the colour block, every later entry one sprite
// (or sprite chain) with a "GRAPHIC  " head.
class GraphicsArchive {
 public:
  explicit GraphicsArchive(int archive);
  int add(std::vector<uint8_t> sprite);  // the new graphic number
  void write_into(DatasetFiles& files, const std::string& dataPath, const std::string& keyPath) const;

 private:
  std::vector<ArchiveEntry> entries_;
};

// The colour block entry: 5-6-5 banks, then 5-5-5 banks (2 MB).
std::vector<uint8_t> colour_block(int archive);

struct TileDef {
  int lib;
  std::string name;
  int terrain = 0;
  int height = 0;
  int flammability = 0;
  int set = 0;   // tile set of the patch entry, 0 none
  int slot = 0;  // slot in that set, 0 none
  int frames = 1;
  std::vector<std::pair<int, int>> pieces;  // pixel offsets of further pieces from the first
  int randomSet = 0;                        // "kchinfo.dat" set number for random filling
};
std::vector<TileDef> tile_catalogue();

struct ObjectDef {
  int lib;
  std::string name;
  int objectClass = 0;
  int frames = 1;
  int width = 30;
  int height = 40;
};
std::vector<ObjectDef> object_catalogue();

// What the builders share while the set is made.
struct Build {
  const EditorDatasetOptions& options;
  DatasetFiles files;
  std::vector<int> effectGraphics;  // "art_grf" graphic numbers of the "SfxInfo.txt" entries
};

void add_art_archives(Build& b);  // art/art_grf, art/patch, art/obj
void add_unit_files(Build& b);    // grf/grf, art/new_unit, save/unit501.dat
void add_text_tables(Build& b);   // every text table of the start folder
void add_record_files(Build& b);  // kchinfo.dat, objinfo.dat, startup.bmp

// Little-endian appends.
void put16(std::vector<uint8_t>& out, int v);
void put32(std::vector<uint8_t>& out, int32_t v);
template <class Record>
void put_record(std::vector<uint8_t>& out, const Record& r) {
  const size_t at = out.size();
  out.resize(at + sizeof r);
  std::memcpy(out.data() + at, &r, sizeof r);
}

}  // namespace testdata::dataset
