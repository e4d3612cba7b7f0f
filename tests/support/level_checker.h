// A checker of ".gh2" level files for the tests: it walks a file section by section as the game's
// level loader reads it and names the first fault it meets; a file without fault is also handed back
// taken apart, so tests can look at its sections by name rather than by offset.
//
// It checks: the map size and cells; record 0 empty, every chain inside the N records and free of
// loops, every cell's graphic inside list A; "OBJKCH_LEN" with both lists opened and closed by -1;
// T troops (at most 800) with figureCount <= fullStrength <= 20 figures, the figure total F of the
// header, and for a troop with orders their length (at most 65,035) and code; the event section
// (at most 1,024 events) with an event for every kind-5 record's id; "OBJEKTENEU" with the cell
// words naming special objects that exist, special objects inside the map naming definitions that
// exist, definitions naming list-B positions and footprint cells inside the block; and exactly the
// 194,300-byte trailer after it, with "INFO" and its 0 at the end. Every event code must walk,
// instruction by instruction through the shared opcode table, to its terminating 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/troops/map_records.h"
#include "battle/troops/troop_records.h"

namespace gh2test {

struct LevelRecord {
  uint8_t kind = 0;
  uint8_t params[3] = {};
  int16_t id = 0;
  uint16_t next = 0;
};

struct LevelFileTroop {
  Troop troop{};
  std::vector<Figure> figures;
  std::vector<uint8_t> orders;  // only when its event byte is set
};

struct LevelFileEvent {
  uint16_t number = 0;
  uint16_t id = 0;
  std::vector<uint8_t> code;
};

struct LevelFileContents {
  int width = 0;
  int height = 0;
  std::vector<MapCell> cells;
  uint16_t troopCount = 0;
  uint16_t figureCount = 0;
  std::vector<LevelRecord> records;
  std::vector<int16_t> listA, listB;
  std::vector<LevelFileTroop> troops;
  std::vector<LevelFileEvent> events;
  std::vector<uint32_t> cellWords;
  std::vector<std::array<uint8_t, 11>> specials;
  std::vector<std::array<uint8_t, 176>> definitions;
  std::vector<uint8_t> footprints;
  std::vector<uint8_t> trailer;  // 194,300 bytes: preview, then the 2100-byte information block

  const MapCell& cell(int col, int row) const { return cells[static_cast<size_t>(row) * width + col]; }
  // The records of a cell's chain, in order.
  std::vector<LevelRecord> cell_records(int col, int row) const;
  const uint8_t* level_info() const { return trailer.data() + trailer.size() - 2100; }
};

// The first fault of the file, or an empty text when it has none; `contents` (when given) then
// holds the file taken apart.
std::string check_level_file(const std::vector<uint8_t>& file, LevelFileContents* contents = nullptr);

// The first fault of one event code, or an empty text.
std::string check_event_code(const uint8_t* code, size_t length);

}  // namespace gh2test
