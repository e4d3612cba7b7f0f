// What the figure drawing and the cell pass read of the level that no landed library holds yet,
// with stand-in storage that the level loader takes over when it lands: the object graphic rows,
// the building definitions, the unit graphics windows, the formation place table, and the battle
// window's troop and figure words. Every table is read through a checked lookup.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/unit_graphics.h"
#include "platform/sys/addrwin.h"
#include "render/blit/rle_sprite.h"

// One object graphic row (68 bytes), indexed by a map object's graphic id.
constexpr int kObjFrames = 15;
struct ObjRow {
  uint8_t phasen;  // +0  frame count
  uint8_t reserved1;
  uint8_t c;                  // +2  class; 4 a battlement part
  uint8_t flags;              // +3  bit 7: the frame follows the object's first parameter byte
  Addr32 frames[kObjFrames];  // +4  frame sprites
  les16 n;                    // +64
  les16 label;                // +66
};
static_assert(sizeof(ObjRow) == 68 && offsetof(ObjRow, frames) == 4 && offsetof(ObjRow, n) == 64);
constexpr uint8_t kBattlementClass = 4;

extern ObjRow* obj;  // objCount rows or null
extern int32_t objCount;
// The row of a graphic id, null outside 0..objCount-1.
const ObjRow* obj_row(int32_t id);
// The row's first frame sprite, null when the row or the sprite is missing.
const RleSprite* obj_first_sprite(int32_t id);

// A building definition (176 bytes): four parts per building state 0..5, then footprint data that
// the view does not read, then the direction bytes of ruin parts 0 and 1.
constexpr int kBuildingStates = 6;
constexpr int kBuildingParts = 4;
constexpr uint16_t kNoPart = 0xFFFF;
struct BuildingPart {
  le16 code;  // part kind * 4096 + graphic id
  les16 dx;
  les16 dy;
};
struct ObjectDefinition {
  BuildingPart parts[kBuildingStates][kBuildingParts];  // +0
  uint8_t footprintCount[kBuildingStates];              // +144
  le16 footprintOffset[kBuildingStates];                // +150
  uint8_t reserved162[12];                              // +162
  uint8_t ruinDirection[2];                             // +174 ruin parts 0 and 1
};
static_assert(sizeof(ObjectDefinition) == 176 && offsetof(ObjectDefinition, ruinDirection) == 174);
static_assert(offsetof(ObjectDefinition, footprintOffset) == 150);

extern const ObjectDefinition* objectDefinitions;
extern int32_t objectDefinitionCount;
const ObjectDefinition* object_definition(int32_t index);  // null outside the table
// The building of a complex index, null outside the table.
const Complex* complex_at(int32_t index);

// The unit graphics windows `unitmem` come from data/unit_graphics.h.

// The battle window's troop and figure words (-1 none). The window writes the active ones; the
// frame writes the rest in find_troop_under_mouse.
extern std::atomic<int32_t> activeTroop, activeFigure, selectedFigure, targetTroop;
extern std::atomic<int32_t> hoverTroop, hoverFigure, selectedGroupLeader;

// Cursor and order previews: the reach in cells of the pending ability or item order (the battle
// window's), the side of this machine's player (the player table's), and the mouse position and
// cursor member of the menu archive of the menu and side screens (the menu system's).
extern std::atomic<int32_t> orderRange;
extern int32_t localSide;
extern std::atomic<int32_t> menuCursorX, menuCursorY, menuCursorGraphic;

// The text of the level's event script of that number (`eventTable`), null when there is none or
// when the script holds no terminating NUL, so that the hover text never runs past it.
const char* event_script_text(int32_t event);

// Empty tables and -1 words.
void reset_level_inputs();
