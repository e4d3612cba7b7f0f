// The records of the level file that only the level compiler makes, and the working stores it fills
// while it walks the document. Every record has the file's byte layout (little-endian, no padding).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sys/byte_order.h"

// A map object of a cell, chained to the cell's next one (8 bytes).
struct LevelObjectRecord {
  uint8_t kind;      // +0  255 marks an empty record
  uint8_t reserved;  // +1
  uint8_t x;         // +2  an object's low x byte
  uint8_t y;         // +3  the low byte of an object's y - 42
  les16 id;          // +4  meaning by kind
  le16 next;         // +6  next record of the cell, 0 at the end
};
static_assert(sizeof(LevelObjectRecord) == 8 && alignof(LevelObjectRecord) == 1);
static_assert(offsetof(LevelObjectRecord, id) == 4 && offsetof(LevelObjectRecord, next) == 6);

constexpr uint8_t kEmptyRecord = 255;
constexpr uint8_t kOverlayRecord = 1;
constexpr uint8_t kWideOverlayRecord = 3;
constexpr uint8_t kEventRecord = 5;

// A multi-part object placed on a cell (11 bytes).
struct SpecialObject {
  uint8_t state;    // +0  0 no gate; a gate 1, or 3 when locked
  les16 phase;      // +1  the cell's object phase
  les16 hitValue;   // +3  hit points scaled by the phase
  le16 col;         // +5
  le16 row;         // +7
  le16 definition;  // +9
};
static_assert(sizeof(SpecialObject) == 11 && alignof(SpecialObject) == 1);
static_assert(offsetof(SpecialObject, hitValue) == 3 && offsetof(SpecialObject, definition) == 9);

constexpr int kDefinitionPhases = 6;  // normal, open, destroyed 1..3, extra
constexpr int kDefinitionParts = 4;
constexpr int kExtraPhase = 5;

struct DefinitionPart {
  les16 graphic;  // -1 none; after remapping the list-B position | kind << 12
  les16 x;
  les16 y;
};

// An object type as the game reads it (176 bytes).
struct ObjectDefinition {
  DefinitionPart parts[kDefinitionPhases][kDefinitionParts];  // +0
  uint8_t footprintCells[kDefinitionPhases];                  // +144 cells of each phase in the block
  les16 footprintOffsets[kDefinitionPhases];                  // +150 byte offset of each phase's cells
  uint8_t reserved162[12];                                    // +162
  uint8_t extraParams[2];                                     // +174
};
static_assert(sizeof(ObjectDefinition) == 176 && alignof(ObjectDefinition) == 1);
static_assert(offsetof(ObjectDefinition, footprintCells) == 144);
static_assert(offsetof(ObjectDefinition, footprintOffsets) == 150);
static_assert(offsetof(ObjectDefinition, extraParams) == 174);

// One of the two element lists: a placeholder -1 at position 0, one entry per distinct library
// number in the order of first use, then the closing -1.
constexpr int kElementListSlots = 5000;
constexpr int kLastElementPosition = kElementListSlots - 2;  // 4998; 4999 stays the closing -1

struct ElementList {
  std::vector<int16_t> entries = std::vector<int16_t>(kElementListSlots, -1);
  bool fullReported = false;  // "Zu viele Kachelelemente" is shown once per list

  // Entries up to and including the closing -1.
  int32_t count() const;
};

constexpr int kMaxDefinitions = 1999;
constexpr int kMaxSpecialObjects = 1999;
constexpr int kFootprintCellBytes = 4;
// The game keeps a phase's footprint offset in an int16.
constexpr int32_t kMaxFootprintOffset = 32767;

// The object definitions of a level and the footprint block their offsets point into.
struct DefinitionStore {
  std::vector<ObjectDefinition> definitions;
  std::vector<uint8_t> footprints;
};

// Level file limits that the game's loader holds.
constexpr int32_t kMaxLevelRecords = 65535;      // record counts and indices are 16-bit
constexpr int32_t kMaxLevelEvents = 1024;        // the game's event table, mission program included
constexpr uint32_t kMaxTroopOrderBytes = 65035;  // the order buffer's size word: length + 500 in 16 bits
constexpr int32_t kMaxComplexHitValue = 6553;    // the game multiplies by 5 into an int16
constexpr size_t kLevelTrailerBytes = 194300;
constexpr int32_t kLevelPreviewSize = 310;
