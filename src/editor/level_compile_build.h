// The level compiler's working state between its steps: what the walk over the cells makes (cells,
// records, cell words, special objects, the troops' anchors) and the two element lists.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/troops/map_records.h"
#include "editor/editor_document.h"
#include "editor/level_compiler_types.h"

// What a record's id names before the lists are filled: the ids of objects and overlays become
// list positions after the walk, so that list A holds every base tile before any overlay.
enum class RecordSource : uint8_t { Fixed, Object, Overlay };

struct TroopAnchor {
  int32_t col = -1;
  int32_t row = -1;
  int32_t troopEvent = -1;
};

struct LevelBuild {
  std::vector<MapCell> cells;
  std::vector<LevelObjectRecord> records;
  std::vector<RecordSource> sources;  // per record
  std::vector<uint32_t> cellWords;
  std::vector<SpecialObject> specials;
  DefinitionStore definitions;
  ElementList listA;
  ElementList listB;
  TroopAnchor anchors[kEditorTroopSlots];
};

// Walks the cells row by row (section 1, the cell words, the special objects and the troops'
// anchors), then converts the record ids and definitions into list positions. False after a
// message when the level is refused.
bool build_level_cells(LevelBuild& b);

// Appends the troop section (every troop slot in use, with its figures and orders) and writes T
// and F into the header at `countsAt`. False after a message when a troop cannot be written.
bool write_troop_section(const LevelBuild& b, std::vector<uint8_t>& out, size_t countsAt);

// The 194,300-byte trailer: the level preview, whose random sampling starts from `previewSeed`,
// and LevelInfo.
std::vector<uint8_t> build_level_trailer(uint32_t previewSeed);
