// One captured map cell (128 bytes): the copy buffer holds these records in memory and a user
// library keeps them as the bytes of its items, so the layout is fixed and little-endian. In the copy
// buffer the tile, overlay and object fields hold indices into the editor's tables; in a library item
// they hold library numbers, and `piece` gives a multi-cell tile's piece (its element index minus the
// first element of its library number, -1 otherwise). `effect` to `objectFlags` are kept only in the
// copy buffer. Of the overlays only the first overlayCount, of the object arrays only the first
// objectCount entries are meaningful.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/editor_cell.h"
#include "platform/sys/byte_order.h"

struct CopiedCell {
  les16 dx;                             // +0    column relative to the capture centre
  les16 dy;                             // +2    row relative to the capture centre
  les16 tile;                           // +4
  les16 piece;                          // +6    library item only
  les16 overlays[kCellOverlays];        // +8
  uint8_t overlayCount;                 // +20
  uint8_t unused21[3];                  // +21
  les32 groupId;                        // +24
  les16 groupOffsetX;                   // +28
  les16 groupOffsetY;                   // +30
  uint8_t terrainType;                  // +32
  uint8_t parity;                       // +33   bit 0: centre row odd; bit 1: this row odd
  les16 objectHitPoints[kCellObjects];  // +34
  les16 objects[kCellObjects];          // +54
  les16 objectX[kCellObjects];          // +74
  les16 objectY[kCellObjects];          // +94
  uint8_t objectCount;                  // +114
  uint8_t unused115;                    // +115
  les16 height;                         // +116
  uint8_t flammability;                 // +118
  uint8_t terrainOverride;              // +119
  uint8_t effect;                       // +120  copy buffer only
  uint8_t effectParamHigh;              // +121
  uint8_t effectParamLow;               // +122
  uint8_t objectPhase;                  // +123
  uint8_t objectFlags;                  // +124
  uint8_t unused125[3];                 // +125
};
static_assert(sizeof(CopiedCell) == 128 && alignof(CopiedCell) == 1);
static_assert(offsetof(CopiedCell, overlays) == 8 && offsetof(CopiedCell, overlayCount) == 20);
static_assert(offsetof(CopiedCell, groupId) == 24 && offsetof(CopiedCell, groupOffsetY) == 30);
static_assert(offsetof(CopiedCell, terrainType) == 32 && offsetof(CopiedCell, parity) == 33);
static_assert(offsetof(CopiedCell, objectHitPoints) == 34 && offsetof(CopiedCell, objects) == 54);
static_assert(offsetof(CopiedCell, objectX) == 74 && offsetof(CopiedCell, objectY) == 94);
static_assert(offsetof(CopiedCell, objectCount) == 114 && offsetof(CopiedCell, height) == 116);
static_assert(offsetof(CopiedCell, flammability) == 118 && offsetof(CopiedCell, terrainOverride) == 119);
static_assert(offsetof(CopiedCell, effect) == 120 && offsetof(CopiedCell, objectFlags) == 124);

// The field groups a copy-buffer paste writes (pasteMask bits).
enum : int32_t {
  kPasteTileProperties = 0x01,
  kPasteTileType = 0x02,
  kPasteEffect = 0x04,
  kPasteFlammability = 0x08,
  kPasteObjects = 0x10,
  kPasteHeight = 0x20,
  kPasteAll = -1,
};

// The copy buffer: replaced by every copy; copyBufferCount is its size.
extern std::vector<CopiedCell> copyBuffer;
extern int32_t copyBufferCount;
extern int32_t pasteMask;

// 1 when a library item's cell names only loaded tiles and objects: its tile (taken as a positive
// number, plus its piece) and overlays through tileByLibNumber, its objects through
// objectByLibNumber, at most 6 overlays and 10 objects. A paste or a picture skips a cell that fails.
int check_library_cell(const CopiedCell& cell);

// An empty copy buffer, pasteMask all groups.
void reset_copy_buffer();
