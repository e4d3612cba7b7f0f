// Writes the editor's `.MAP` documents byte by byte from a plain description, in any of the three
// forms the editor reads: the current one (form word -2, 136-byte cells), the one before it (form
// word -1, 132-byte cells without the saved troop slot) and the oldest (no form word: the file
// starts with the width; 112-byte cells without object hit points). Every cell record is followed by
// its int32 piece offset; everything after the cells is the same in all three forms. The description
// holds file values: library numbers for tiles and objects, unit type indices for troops.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testdata {

enum class MapForm { oldest, slotless, current };

// One cell as stored, except the troop fields, which come from MapTroop.
struct MapCell {
  int16_t tile = 0;  // library number; negative on a further piece of a multi-cell tile
  std::array<int16_t, 6> overlays{};
  uint8_t overlayCount = 0;
  int32_t groupId = 0;
  int16_t groupOffsetX = 0;
  int16_t groupOffsetY = 0;
  uint8_t terrainType = 0;
  uint8_t terrainOverride = 255;
  int32_t troopEvent = -1;
  int16_t tileEvent = -1;
  uint8_t effect = 0;
  uint8_t flammability = 0;
  uint16_t areaMask = 0;
  uint8_t effectParamHigh = 0;
  uint8_t effectParamLow = 0;
  std::array<int16_t, 10> objects{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<int16_t, 10> objectX{};
  std::array<int16_t, 10> objectY{};
  uint8_t objectCount = 0;
  int16_t height = 0;
  int8_t objectPhase = 0;
  uint8_t objectFlags = 0;
  std::array<int16_t, 10> objectHitPoints{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t pieceOffset = 0;  // element index of a further piece minus its first piece's
};

// A troop anchored on a cell. The per-troop lists of the file follow the order of
// MapDescription::troops, which should be the slot order.
struct MapTroop {
  int column = 0;
  int row = 0;
  int unitType = 0;   // stored as the anchor cell's troop reference
  int slot = 0;       // stored as the saved troop slot (current form only); -1 none
  int formation = 4;  // formation bit (high half of the placement word)
  int facing = 0;     // low half
  int event = -1;     // the anchor cell's troop event, -1 none
  uint8_t realm = 1;
  std::string name;  // up to 79 characters
  int32_t aiMode = 0;
  uint8_t item = 0;
  uint8_t campaignFlags = 0;
  uint8_t level = 1;
};

struct MapDescription {
  int width = 1;
  int height = 1;
  std::vector<MapCell> cells;  // row by row: cell (c, r) at r * width + c
  std::vector<MapTroop> troops;
  std::vector<std::vector<uint8_t>> events;  // event code, each ended by its byte 0
  std::string generalDescription, specialDescription, levelName;
  std::vector<uint8_t> mission;               // 1390 bytes
  std::array<std::string, 192> victoryTexts;  // [condition][list][party][text]
  std::optional<std::string> microcode;       // the global microcode block
  std::optional<size_t> cutAt;                // the file keeps only the bytes before this

  MapDescription() = default;
  MapDescription(int w, int h);  // empty cells, the new-document mission block
  MapCell& cell(int c, int r) { return cells[static_cast<size_t>(r) * width + c]; }
  const MapCell& cell(int c, int r) const { return cells[static_cast<size_t>(r) * width + c]; }
};

// The mission block of a new document: start time 700, sunshine, every troop kind allowed, every
// condition value -1.
std::vector<uint8_t> new_document_mission();
constexpr int victory_text_index(int condition, int list, int party, int text) {
  return ((condition * 2 + list) * 4 + party) * 3 + text;
}

std::vector<uint8_t> map_document_bytes(MapForm form, const MapDescription& d);
bool write_map_document(const std::string& path, MapForm form, const MapDescription& d);

}  // namespace testdata
