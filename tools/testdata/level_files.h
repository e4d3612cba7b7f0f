// Writer of small ".gh2" level files in the layout the editor's level compiler writes: cells, map
// object records, the two graphic id lists, troops with figures and event code, the event table,
// the object section with structures and definitions, and the trailer with preview and LevelInfo.
// Every optional part can be left out, and counts can be overridden, so readers can be tested on
// old, partial and hostile files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/troops/map_records.h"
#include "battle/troops/troop_records.h"

namespace testdata {

struct LevelObjectRecord {
  uint8_t type = 255;
  uint8_t params[3] = {};
  int16_t graphic = 0;
  uint16_t next = 0;
};

struct LevelTroop {
  Troop troop{};                   // figureCount and hasEventCode are written as set here
  std::vector<Figure> figures;     // written figureCount of them (missing ones as zeros)
  std::vector<uint8_t> eventCode;  // written when troop.hasEventCode is set
};

struct LevelEvent {
  uint16_t id = 0;  // the graphic id of the type-5 map objects that trigger it
  std::vector<uint8_t> code;
};

// A structure record as the compiler writes it (11 bytes).
struct LevelStructure {
  uint8_t flags = 0;  // bit 0 gate, bit 1 locked
  int16_t phase = 0;  // damage state: 0 normal, 1 open, 2..4 damaged
  uint16_t hitPoints = 0;
  uint16_t col = 0;
  uint16_t row = 0;
  uint16_t definition = 0;
};

enum class ObjectSection { None, Current, Legacy };  // none, "OBJEKTENEU", "OBJEKTEDEF"

struct LevelRecipe {
  uint16_t width = 4;
  uint16_t height = 4;
  std::vector<MapCell> cells;  // width x height; missing cells are zeros
  // Record 0 is written first as an empty record unless the list starts with one of its own.
  std::vector<LevelObjectRecord> objects;
  // With list lengths the lists are written as given after "OBJKCH_LEN"; without, each list is
  // padded with -1 to the 2000 ids a file without lengths holds.
  bool listLengths = true;
  std::vector<int16_t> tileIds{-1, -1};
  std::vector<int16_t> objectIds{-1, -1};
  std::vector<LevelTroop> troops;
  std::optional<uint16_t> troopCount;  // the header's troop count; default troops.size()
  bool eventSection = true;
  std::vector<LevelEvent> events;  // entry 0 the mission program
  std::optional<uint16_t> eventCount;
  ObjectSection objectSection = ObjectSection::Current;
  std::vector<uint32_t> cellWords;  // area word | structure index << 16; default 0xffff0000
  std::vector<LevelStructure> structures;
  std::vector<std::array<uint8_t, 176>> definitions;
  std::vector<uint8_t> blob;
  // Trailer
  bool info = true;  // the "INFO" tag
  std::string name = "Testlevel";
  std::string description;
  uint8_t sides[3] = {1, 2, 0};
  uint8_t victory = 0;
  int32_t gold[3] = {1000, 1000, 0};
  uint16_t previewPixel = 0;      // every preview pixel, 5-5-5, unless `preview` holds them
  std::vector<uint16_t> preview;  // 310 x 310 pixels row by row, 5-5-5, when given
};

// Where each part of a written level begins, in writing order: "size", "cells", "object records",
// "id lists", per troop t "troop t", "figures t" and "orders t" (with orders), "events", "object
// section" (its tag and the cell areas), "structures", "definitions", "footprints" and "trailer".
// The event section and the object section may be left out of a file, so a file may end where
// either begins; a file cut anywhere else is broken.
struct LevelPart {
  std::string name;
  size_t offset = 0;
  bool mayEndHere = false;
};
using LevelLayout = std::vector<LevelPart>;

std::vector<uint8_t> level_bytes(const LevelRecipe& recipe, LevelLayout* layout = nullptr);
bool write_level(const std::string& path, const LevelRecipe& recipe);

// The file cut after `keep` bytes of its sections, its trailer kept.
std::vector<uint8_t> cut_level(const std::vector<uint8_t>& file, size_t keep);

// A level of every section: two troops (the first with orders), an event with its trigger, map
// object chains on two cells, two structures over their cells with two definitions and their
// footprints. It loads as written.
LevelRecipe full_level_recipe();

// Level files that no editor writes: each count one over its limit, indices past their tables, a
// map object chain that circles or leaves its records, footprints outside their block, and the
// full level cut at every part where a file may not end and halfway through every part. A sound
// reader refuses each of them.
struct HostileLevel {
  std::string what;
  std::vector<uint8_t> bytes;
};
std::vector<HostileLevel> hostile_levels();

// A troop of n figures at (col, row) of the given side, standing in a row to the right.
LevelTroop level_troop(int figures, int col, int row, uint8_t side = 1);

}  // namespace testdata
