// The tables of a loaded level that the data library owns: the two id lists that name the map
// graphics (tile elements of "patch.dat", level objects of "obj.dat"), the object definitions of
// the level's structures with their footprint data, and the load's progress counter. The troop,
// figure and map tables themselves belong to the troops library. Everything lives on levelHeap.
#pragma once

#include <atomic>
#include <cstdint>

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

// The level's object definitions (the battle view's stand-in `objectDefinitions` is to read these):
// levelObjectDefinitionCount records of 176 bytes: 6 phases x 4 parts of (graphic, x, y) int16, where a
// graphic's low 12 bits index the level object list; then per phase a uint8 footprint count at +144
// and an int16 byte offset into objectBlob at +150 (4 bytes per footprint cell). The load has checked
// that every phase's cells lie inside objectBlob.
extern uint8_t* levelObjectDefinitions;
extern int32_t levelObjectDefinitionCount;
extern uint8_t* objectBlob;
extern int32_t objectBlobSize;

// The load screen's progress (12 after opening the file, 512 when the level is ready); the control
// thread draws it while controlFlags bit 0x400 is set.
extern std::atomic<int32_t> loadProgress;
// Adds points to loadProgress (what dataHooks.advanceLoadProgress is wired to).
void add_load_progress(int points);

// The level object index of a definition's graphic word (low 12 bits); -1 when the definition or
// the index lies outside its table.
int definition_object(int definition, int phase, int part);

// Forgets the tables (they belong to the level heap) and sets the progress to 0.
void reset_level_tables();
