// The byte layouts of the editor's input files as the generated data writes them: the fixed records
// of the "patch", "obj" and unit archives, the object type record of "objinfo.dat", and the sizes of
// the `.MAP` document's parts. Defined here on their own, so that the generated data checks the
// editor's readers instead of repeating them. Every integer is little-endian; unnamed bytes are 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/byte_order.h"

namespace testdata::fmt {

constexpr int kEntryHeadBytes = 10;            // head of a graphics archive entry, before the sprite
constexpr uint32_t kColourBlockAt = 0x10000A;  // 5-5-5 colour banks in a graphics data file
constexpr uint32_t kColourBlockBytes = 1048576;
constexpr uint32_t kColourBankBytes = 8192;
constexpr int kColourBanks = 128;

// "patch" entry: one tile, head-less, 788 bytes (the editor reads the first 656).
struct PatchEntry {
  les32 reserved0;
  les32 libNumber;   // +4
  les32 frameCount;  // +8   1..15
  les32 frames[15];  // +12  graphic numbers in "art_grf"
  uint8_t reserved72[344];
  le32 setWord;  // +416 slot in the set << 16 | set number
  les32 extra;   // +420
  uint8_t reserved424[200];
  char name[32];  // +624
  uint8_t reserved656[132];
};
static_assert(sizeof(PatchEntry) == 788);
static_assert(offsetof(PatchEntry, setWord) == 416 && offsetof(PatchEntry, name) == 624);

// "obj" entry: one object graphic, head-less, 448 bytes. The game reads the kind at +412; the name
// at +416 is where this data keeps it (the editor shows it for an object type without a name).
struct ObjectEntry {
  les32 reserved0;
  les32 libNumber;   // +4   below 7000
  les32 frameCount;  // +8
  les32 frames[15];  // +12  graphic numbers in "art_grf"
  uint8_t reserved72[340];
  les32 kind;     // +412 kind in the low byte
  char name[32];  // +416
};
static_assert(sizeof(ObjectEntry) == 448);
static_assert(offsetof(ObjectEntry, kind) == 412 && offsetof(ObjectEntry, name) == 416);

// One animation of a unit figure: 1239 bytes; graphic numbers in rows of 24 per direction.
struct AnimationRecord {
  uint8_t reserved0[35];
  les16 directions;      // +35  0, 6, 8 or 12
  les16 animationId;     // +37  records shared when positive
  les16 frameCounts[8];  // +39  one per direction for 8 directions, else only the first
  uint8_t reserved55[32];
  les32 graphics[12][24];  // +87
};
static_assert(sizeof(AnimationRecord) == 1239);
static_assert(offsetof(AnimationRecord, graphics) == 87);

// Extra unit files: the bytes between the animation records and the graphics block.
constexpr int kExtraUnitGapBytes = 224 + 16384;

// "objinfo.dat" record of one object library number: 1920 bytes, 7000 of them.
struct ObjectTypeRecord {
  uint8_t placementKind;  // 0 free, 1 cell-bound, 2 with terrain footprint
  uint8_t reserved1[3];
  les32 hasMagnetPoints;       // +4
  les16 magnetX[8];            // +8   -32768 empty
  les16 magnetY[8];            // +24
  les16 footprint[5][13][13];  // +40  terrain type per cell around the object, -1 none
  uint8_t reserved1730[2];
  les32 phaseMask;         // +1732 bit 0 open, bits 1-3 destroyed 1-3, bit 4 extra
  les32 defaultHitPoints;  // +1736
  les32 damageFlags;       // +1740
  char name[20];           // +1744
  les16 partIds[6][4];     // +1764 object library numbers, -1 none
  les16 partDx[6][4];      // +1812
  les16 partDy[6][4];      // +1860
  uint8_t extraParams[2];  // +1908
  le16 isGate;             // +1910 bit 0
  les32 partCount;         // +1912 1..4
  uint8_t objectClass;     // +1916 line of "objheights.txt"
  uint8_t reserved1917[3];
};
static_assert(sizeof(ObjectTypeRecord) == 1920);
static_assert(offsetof(ObjectTypeRecord, footprint) == 40 && offsetof(ObjectTypeRecord, phaseMask) == 1732);
static_assert(offsetof(ObjectTypeRecord, partIds) == 1764 && offsetof(ObjectTypeRecord, partCount) == 1912);
constexpr int kObjectTypeRecords = 7000;

// `.MAP` documents.
constexpr int kMapCellBytes = 136;          // current form (form word -2)
constexpr int kMapCellBytesSlotless = 132;  // form word -1: no saved troop slot
constexpr int kMapCellBytesOldest = 112;    // no form word: no object hit points
constexpr int kMissionBytes = 1390;
constexpr int kMissionTextAt = 366;  // reserved area of the mission block that may hold a text
constexpr int kVictoryTexts = 192;   // [condition 0..7][list 0..1][party 0..3][text 0..2]
constexpr int kGeneralDescriptionBytes = 1550;
constexpr int kSpecialDescriptionBytes = 400;
constexpr int kLevelNameBytes = 50;
constexpr int kTroopNameBytes = 80;

}  // namespace testdata::fmt
