/*
 * Tests the indices of a loaded level against the sizes of the tables they point into. The three
 * checks only read the tables and do not depend on each other; each stops at the first bad entry
 * and returns a short German name for it. Tables that are not loaded count as passed.
 */
#include "data/level_checks.h"

#include <vector>

#include "battle/troops/map_tables.h"
#include "data/level_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kPhases = 6;
constexpr int kFootprintCounts = 144;   // uint8 per phase
constexpr int kFootprintOffsets = 150;  // int16 per phase
constexpr int kFootprintCellBytes = 4;

}  // namespace

const char* check_object_chains(int recordsInFile) {
  if (!mapCells || mapCellCount <= 0) return nullptr;
  std::vector<bool> reached(static_cast<size_t>(recordsInFile > 0 ? recordsInFile : 0), false);
  for (int c = 0; c < mapCellCount; ++c) {
    // Each step marks a record that was not marked before, so the walk ends after at most
    // recordsInFile steps over all cells.
    for (int i = mapCells[c].firstObject; i != 0; i = mapObjects[i].next) {
      // The range test stands first because it guards both array reads after it. A record that is
      // already marked means a circle or a tail shared with another chain.
      if (i >= recordsInFile || reached[static_cast<size_t>(i)] || mapObjects[i].type == kMapObjectFree) {
        return "Objektkette";
      }
      reached[static_cast<size_t>(i)] = true;
    }
  }
  return nullptr;
}

const char* check_structures() {
  for (int c = 0; cellAreas && c < mapCellCount; ++c) {
    // The mask drops the upper bits, which are not part of the structure index.
    const int ref = cellAreas[c].complexRef & kComplexNone;
    if (ref != kComplexNone && ref >= complexCount) return "Bereiche";
  }
  for (int i = 0; i < complexCount; ++i) {
    const Complex& x = complexes[i];
    if (x.definition >= levelObjectDefinitionCount) return "Komplexe";
    if (x.anchorCol >= mapWidth || x.anchorRow >= mapHeight) return "Komplexe";
  }
  return nullptr;
}

const char* check_footprints() {
  for (int d = 0; d < levelObjectDefinitionCount; ++d) {
    const uint8_t* definition = levelObjectDefinitions + static_cast<size_t>(d) * kObjectDefinitionBytes;
    for (int p = 0; p < kPhases; ++p) {
      const int count = definition[kFootprintCounts + p];
      const int offset = static_cast<int16_t>(read_le16(definition + kFootprintOffsets + 2 * p));
      // A phase without cells may hold any offset, since nothing is read through it.
      if (count == 0) continue;
      // With offset 100 and 3 cells the list fills bytes 100 to 111, so the block needs at least
      // 112 bytes.
      if (offset < 0 || offset + count * kFootprintCellBytes > objectBlobSize) return "Grundrisse";
    }
  }
  return nullptr;
}
