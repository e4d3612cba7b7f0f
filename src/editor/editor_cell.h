// One cell of the editor's map (136 bytes). The field order and widths are also those of the cell
// record of the .MAP document, so a cell is copied whole for undo and written whole to a file; every
// integer is little-endian and the record has no padding. In memory the tile, overlay and object
// fields hold indices into the editor's tables of game data; a .MAP file holds library numbers there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/byte_order.h"

constexpr int kCellOverlays = 6;
constexpr int kCellObjects = 10;

constexpr int16_t kNoTroop = -1;            // troopRef of a free cell
constexpr int16_t kCoveredTroopBase = -10;  // troopRef of a cell covered by a further figure: -10 - slot
constexpr uint8_t kNoTerrainOverride = 255;

struct EditorCell {
  les16 tile;                           // +0    base tile element, 0 in an empty cell
  les16 overlays[kCellOverlays];        // +2    transition tiles drawn over the base, in drawing order
  uint8_t overlayCount;                 // +14   0..6
  uint8_t reserved15;                   // +15
  les32 groupId;                        // +16   0 alone, else the id of one multi-cell tile placement
  les16 groupOffsetX;                   // +20   pixel offset of this piece from the placement's first piece
  les16 groupOffsetY;                   // +22
  uint8_t terrainType;                  // +24
  uint8_t terrainOverride;              // +25   255 none, else replaces terrainType (object footprints)
  uint8_t reserved26[2];                // +26
  les32 troopEvent;                     // +28   event of the troop anchored here, -1 none
  les16 tileEvent;                      // +32   the cell's own event, -1 none
  uint8_t effect;                       // +34   0 none, else 1-based special effect or item
  uint8_t flammability;                 // +35   0..7
  le16 areaMask;                        // +36   bits 0..12: areas 1..13
  uint8_t effectParamHigh;              // +38
  uint8_t effectParamLow;               // +39
  les16 objects[kCellObjects];          // +40   object graphics, in drawing order
  les16 objectX[kCellObjects];          // +60   object positions in pixels from the cell
  les16 objectY[kCellObjects];          // +80
  uint8_t objectCount;                  // +100  0..10
  uint8_t reserved101;                  // +101
  les16 troopRef;                       // +102  -1 free, slot of the troop anchored here, or -10 - slot
  le32 troopPlacement;                  // +104  on an anchor: formation bits << 16 | facing
  les16 height;                         // +108
  int8_t objectPhase;                   // +110  0 normal, 1 open, 2..4 destroyed 1..3
  uint8_t objectFlags;                  // +111  bit 0 locked
  les16 objectHitPoints[kCellObjects];  // +112  -1 takes the object type's default
  les16 savedTroopSlot;                 // +132  only in a .MAP file: the troop's slot when it was saved
  uint8_t reserved134[2];               // +134
};

// The cell that every cell of a new document holds; built by build_empty_cell.
extern EditorCell emptyCell;
void build_empty_cell();

static_assert(sizeof(EditorCell) == 136 && alignof(EditorCell) == 1);
static_assert(offsetof(EditorCell, overlays) == 2 && offsetof(EditorCell, overlayCount) == 14);
static_assert(offsetof(EditorCell, groupId) == 16 && offsetof(EditorCell, groupOffsetX) == 20);
static_assert(offsetof(EditorCell, groupOffsetY) == 22 && offsetof(EditorCell, terrainType) == 24);
static_assert(offsetof(EditorCell, terrainOverride) == 25 && offsetof(EditorCell, troopEvent) == 28);
static_assert(offsetof(EditorCell, tileEvent) == 32 && offsetof(EditorCell, effect) == 34);
static_assert(offsetof(EditorCell, flammability) == 35 && offsetof(EditorCell, areaMask) == 36);
static_assert(offsetof(EditorCell, effectParamHigh) == 38 && offsetof(EditorCell, effectParamLow) == 39);
static_assert(offsetof(EditorCell, objects) == 40 && offsetof(EditorCell, objectX) == 60);
static_assert(offsetof(EditorCell, objectY) == 80 && offsetof(EditorCell, objectCount) == 100);
static_assert(offsetof(EditorCell, troopRef) == 102 && offsetof(EditorCell, troopPlacement) == 104);
static_assert(offsetof(EditorCell, height) == 108 && offsetof(EditorCell, objectPhase) == 110);
static_assert(offsetof(EditorCell, objectFlags) == 111 && offsetof(EditorCell, objectHitPoints) == 112);
static_assert(offsetof(EditorCell, savedTroopSlot) == 132 && offsetof(EditorCell, reserved134) == 134);
