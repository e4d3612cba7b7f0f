// The tables of a loaded level that the data library owns: the two id lists that name the map
// graphics (tile elements of "patch.dat", level objects of "obj.dat"), the object definitions of
// the level's structures with their footprint data, and the load's progress counter. The troop,
// figure and map tables themselves belong to the troops library. Everything lives on levelHeap.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/sys/byte_order.h"

constexpr int kDefaultIdListLength = 2000;  // ids a file without list lengths holds per list
constexpr int kTileListSpare = 100;         // entries each list has beyond the file's ids
constexpr int kObjectListSpare = 250;
constexpr int kEmptyId = -1;
constexpr int kObjectDefinitionBytes = 176;
constexpr int kLegacyDefinitionBytes = 162;
constexpr int kComplexFileBytes = 11;
constexpr int kLevelTroops = 800;       // troops a level file may hold
constexpr int kLastLevelFigure = 3999;  // highest figure number of a level's troops
constexpr int kEventCodeSpare = 500;    // bytes behind a troop's event code for appended orders
constexpr int kMapObjectSpare = 2500;   // free map object slots behind the loaded ones
constexpr int32_t kLoadProgressStart = 12;
constexpr int32_t kLoadProgressDone = 512;

// -1 marks an empty entry; an entry below -1 continues the tile element before it.
extern int16_t* tileElementIds;
extern int32_t tileElementCount;
extern int16_t* levelObjectIds;
extern int32_t levelObjectCount;

// The level's object definitions: levelObjectDefinitionCount records of 176 bytes (ObjectDefinition
// below). The load has checked that every phase's footprint cells lie inside objectBlob.
extern uint8_t* levelObjectDefinitions;
extern int32_t levelObjectDefinitionCount;
extern uint8_t* objectBlob;
extern int32_t objectBlobSize;

// The load screen's progress (12 after opening the file, 512 when the level is ready); the control
// thread draws it while controlFlags bit 0x400 is set.
extern std::atomic<int32_t> loadProgress;
// Adds points to loadProgress (what dataHooks.advanceLoadProgress is wired to).
void add_load_progress(int points);

// One object definition: for each building state (phase) 0..5 four parts, each a code (part kind *
// 4096 + level object index in the low 12 bits; 0xFFFF none) and an offset in pixels; then per
// phase a footprint count and the byte offset of its cells in objectBlob (4 bytes a cell); then the
// directions of ruin parts 0 and 1.
constexpr int kBuildingStates = 6;
constexpr int kBuildingParts = 4;
constexpr uint16_t kNoBuildingPart = 0xFFFF;
struct BuildingPart {
  le16 code;
  les16 dx;
  les16 dy;
};
struct ObjectDefinition {
  BuildingPart parts[kBuildingStates][kBuildingParts];  // +0
  uint8_t footprintCount[kBuildingStates];              // +144
  les16 footprintOffset[kBuildingStates];               // +150
  uint8_t reserved162[12];                              // +162
  uint8_t ruinDirection[2];                             // +174 ruin parts 0 and 1
};
static_assert(sizeof(ObjectDefinition) == kObjectDefinitionBytes && alignof(ObjectDefinition) == 1);
static_assert(offsetof(ObjectDefinition, footprintCount) == 144 && offsetof(ObjectDefinition, footprintOffset) == 150);
static_assert(offsetof(ObjectDefinition, ruinDirection) == 174);

// The definition of that index, null outside the table.
const ObjectDefinition* object_definition(int index);

// The level object index of a definition's graphic word (low 12 bits); -1 when the definition or
// the index lies outside its table.
int definition_object(int definition, int phase, int part);

// Forgets the tables (they belong to the level heap) and sets the progress to 0.
void reset_level_tables();
