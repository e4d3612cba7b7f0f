// The editor's own knowledge about objects: the placement kinds of "objtypes.txt", the object
// classes of "objheights.txt" and one 1920-byte `ObjectType` per object library number from
// "objinfo.dat" (7000 records in library-number order, no header), all in the start folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sys/byte_order.h"

constexpr int kPlacementKindSlots = 3;
constexpr int kObjectClassSlots = 10;
constexpr int kObjectTypeSlots = 7000;  // one per object library number

extern char placementKindNames[kPlacementKindSlots][50];
extern int32_t objectClassCount;
extern char objectClassNames[kObjectClassSlots][50];
extern int32_t kindOfClass[kObjectClassSlots];   // map object kind the level compiler writes
extern int32_t layerOfClass[kObjectClassSlots];  // draw layer of the map renderer

constexpr int16_t kNoMagnetPoint = -32768;

struct ObjectType {
  uint8_t placementKind;  // 0 free, 1 cell-bound, 2 with terrain footprint
  uint8_t reserved1[3];
  les32 hasMagnetPoints;
  les16 magnetX[8];  // kNoMagnetPoint: empty
  les16 magnetY[8];
  les16 footprint[5][13][13];  // [phase][row][column], centre 6/6; terrain type or -1
  uint8_t reserved1730[2];
  les32 phaseMask;  // bit 0 "Offen", 1..3 "Zerst1".."Zerst3", 4 "Extra"
  les32 defaultHitPoints;
  les32 damageFlags;  // "Nahkampf", "Feuer", "Pfeile", "Magie", "Artillerie", "Ramme"
  char objectTypeName[20];
  les16 partIds[6][4];  // object library numbers per row, -1 none
  les16 partDx[6][4];
  les16 partDy[6][4];
  uint8_t extraParams[2];  // 0..7
  le16 isGate;             // bit 0
  les32 partCount;         // 1..4
  uint8_t objectClass;     // line of "objheights.txt"
  uint8_t reserved1917[3];
};
static_assert(sizeof(ObjectType) == 1920 && alignof(ObjectType) == 1);
static_assert(offsetof(ObjectType, hasMagnetPoints) == 4 && offsetof(ObjectType, magnetY) == 24);
static_assert(offsetof(ObjectType, footprint) == 40 && offsetof(ObjectType, phaseMask) == 1732);
static_assert(offsetof(ObjectType, objectTypeName) == 1744 && offsetof(ObjectType, partIds) == 1764);
static_assert(offsetof(ObjectType, partDx) == 1812 && offsetof(ObjectType, partDy) == 1860);
static_assert(offsetof(ObjectType, extraParams) == 1908 && offsetof(ObjectType, isGate) == 1910);
static_assert(offsetof(ObjectType, partCount) == 1912 && offsetof(ObjectType, objectClass) == 1916);

extern std::vector<ObjectType> objectTypes;  // kObjectTypeSlots once loaded

// Reads the two text tables and "objinfo.dat" (a shorter file leaves the rest empty). A loaded
// object without a stored name takes 19 characters of its archive name; one with partCount 0 gets
// one part and empty footprints. 0 when a file is missing.
int build_object_info();
// Writes "objinfo.dat" whole; false when it cannot be written.
bool write_object_info();
void free_object_types();
