// The records of the hex map: cells, their area words, multi-cell structures, small map objects,
// timed troop effects and the rows of the item table. Byte layouts of level files and save games.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/addrwin.h"

constexpr int kCellFigureSlots = 3;
constexpr uint16_t kComplexNone = 0x1fff;

// One hex cell (12 bytes).
struct MapCell {
  le16 graphic;                        // +0
  le16 firstObject;                    // +2  0 none
  le16 figureSlots[kCellFigureSlots];  // +4  0 free
  int8_t terrain;                      // +10 0..29
  int8_t elevation;                    // +11
};

// Area word and structure reference of one cell (4 bytes).
struct CellArea {
  le16 areaBits;    // +0  0x1fff areas, 0x6000 can burn, 0x8000 burns or burnt
  le16 complexRef;  // +2  low 13 bits complex index (0x1fff none); top bit slows steps
};

// A structure over several cells: gate, bridge, tower, wall (15 bytes).
struct Complex {
  uint8_t complexFlags;   // +0  bit 0 gate, bit 1 locked
  uint8_t occupantCount;  // +1
  uint8_t complexState;   // +2  0 closed/intact, 1 open, 2..4 damaged, 4 destroyed
  le16 maxHp;             // +3
  le16 anchorCol;         // +5
  le16 anchorRow;         // +7
  le16 definition;        // +9
  uint8_t heightClass;    // +11
  uint8_t complexSide;    // +12
  uint8_t reserved13;     // +13
  uint8_t cover;          // +14
};

// A small object chained to a cell (10 bytes).
struct MapObject {
  uint8_t type;       // +0  255 free slot, 239 being filled
  uint8_t params[3];  // +1
  les16 graphicId;    // +4
  le16 next;          // +6  0 ends the chain
  les16 extra;        // +8
};
constexpr uint8_t kMapObjectFree = 255;
constexpr uint8_t kMapObjectFilling = 239;

// A timed effect on a troop (11 bytes).
struct SpellEffect {
  uint8_t effectId;      // +0  kind * 16 + sub; 0 = free
  les16 effectTroop;     // +1
  les16 effectValue;     // +3
  les16 effectDuration;  // +5  game seconds
  les32 effectStart;     // +7  game seconds
};

// A row of the read-only item table (16 bytes), looked up by item id & 0x7f.
struct ItemType {
  uint8_t side;           // +0  0 any
  char kind;              // +1  kind letter
  uint8_t reserved2;      // +2
  uint8_t flags;          // +3  bit 0 command bar, bit 1 melee item, bit 2 ranged item
  les16 price;            // +4
  int8_t melee;           // +6  negative: armour
  int8_t ranged;          // +7
  uint8_t damage;         // +8  multiplier, 1 none
  int8_t initiative;      // +9
  uint8_t reserved10[2];  // +10
  int8_t fear;            // +12
  int8_t magic;           // +13
  int8_t morale;          // +14
  int8_t bonus;           // +15 melee bonus
};

static_assert(sizeof(MapCell) == 12 && alignof(MapCell) == 1);
static_assert(offsetof(MapCell, firstObject) == 2 && offsetof(MapCell, figureSlots) == 4);
static_assert(offsetof(MapCell, terrain) == 10 && offsetof(MapCell, elevation) == 11);

static_assert(sizeof(CellArea) == 4 && alignof(CellArea) == 1);
static_assert(offsetof(CellArea, complexRef) == 2);

static_assert(sizeof(Complex) == 15 && alignof(Complex) == 1);
static_assert(offsetof(Complex, occupantCount) == 1 && offsetof(Complex, complexState) == 2);
static_assert(offsetof(Complex, maxHp) == 3 && offsetof(Complex, anchorCol) == 5);
static_assert(offsetof(Complex, anchorRow) == 7 && offsetof(Complex, definition) == 9);
static_assert(offsetof(Complex, heightClass) == 11 && offsetof(Complex, complexSide) == 12);
static_assert(offsetof(Complex, cover) == 14);

static_assert(sizeof(MapObject) == 10 && alignof(MapObject) == 1);
static_assert(offsetof(MapObject, params) == 1 && offsetof(MapObject, graphicId) == 4);
static_assert(offsetof(MapObject, next) == 6 && offsetof(MapObject, extra) == 8);

static_assert(sizeof(SpellEffect) == 11 && alignof(SpellEffect) == 1);
static_assert(offsetof(SpellEffect, effectTroop) == 1 && offsetof(SpellEffect, effectValue) == 3);
static_assert(offsetof(SpellEffect, effectDuration) == 5 && offsetof(SpellEffect, effectStart) == 7);

static_assert(sizeof(ItemType) == 16 && alignof(ItemType) == 1);
static_assert(offsetof(ItemType, kind) == 1 && offsetof(ItemType, flags) == 3);
static_assert(offsetof(ItemType, price) == 4 && offsetof(ItemType, melee) == 6);
static_assert(offsetof(ItemType, ranged) == 7 && offsetof(ItemType, damage) == 8);
static_assert(offsetof(ItemType, initiative) == 9 && offsetof(ItemType, fear) == 12);
static_assert(offsetof(ItemType, magic) == 13 && offsetof(ItemType, morale) == 14);
static_assert(offsetof(ItemType, bonus) == 15);
