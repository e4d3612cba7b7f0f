/*
 * Reads the transition sets from a text table into a list, plus a reverse table that leads from a
 * tile library number to its set's index. Loading starts both afresh, and the indexes stay valid
 * only as long as the list keeps its order.
 */
#include "editor/four_tile_info.h"

#include <cstdio>
#include <string>

#include "editor/text_table.h"
#include "editor/tile_elements.h"
#include "platform/sys/dialog.h"

std::vector<FourTileSet> fourTileSets;
std::vector<int32_t> fourTileSetOfLibNumber;

namespace {

struct SizeCode {
  int tiles;
  uint8_t candidates;
  int32_t variant;
};
constexpr SizeCode kSizeCodes[3] = {{12, 3, 0}, {16, 5, 0}, {32, 5, 1}};

}  // namespace

int load_four_tile_info() {
  fourTileSets.clear();
  fourTileSetOfLibNumber.assign(kTileLibNumbers, -1);
  std::vector<std::string> lines;
  if (!read_table_lines("4erInfo.txt", lines)) return 0;
  int dropped = 0;
  for (const std::string& line : lines) {
    int first = 0, code = -1;
    char name[256] = {};
    // Two converted numbers are enough; a missing name leaves the zeroed buffer empty.
    if (std::sscanf(line.c_str(), "%i;%i;%255[^;]", &first, &code, name) < 2) continue;
    if (code < 0 || code > 2 || first < 0 || first + kSizeCodes[code].tiles > kTileLibNumbers) {
      ++dropped;
      continue;
    }
    FourTileSet set{static_cast<int16_t>(first), kSizeCodes[code].candidates, kSizeCodes[code].variant, {}};
    copy_field(set.name, name);
    // The set is appended after this loop, so the current size is already its index. Where ranges
    // overlap, the later line wins.
    for (int k = 0; k < kSizeCodes[code].tiles; ++k)
      fourTileSetOfLibNumber[static_cast<size_t>(first + k)] = static_cast<int32_t>(fourTileSets.size());
    fourTileSets.push_back(set);
  }
  if (dropped > 0) plat::OutputDebugString("4erInfo.txt: " + std::to_string(dropped) + " lines dropped\n");
  return 1;
}

void free_four_tile_info() {
  fourTileSets.clear();
  fourTileSetOfLibNumber.clear();
}
