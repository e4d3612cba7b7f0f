// What the figure drawing and the cell pass read of the level: checked lookups into the level
// loader's object rows (`levelObjects`) and object definitions, the structures of the troops
// library, the level's event scripts, and the words the layers above write for the view (the
// battle window's troop and figure words and order reach, written by the battle interface, and the
// menu system's cursor words, written by the menus).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "data/unit_graphics.h"
#include "render/blit/rle_sprite.h"

// Level object kind 4: a battlement part.
constexpr uint8_t kBattlementClass = 4;
// Bit 7 of a level object's start phase byte: the frame follows the object's first parameter byte.
constexpr uint8_t kFrameFromParameter = 0x80;

// The level object row of a graphic id, null outside 0..levelObjectCount-1.
const LevelObject* obj_row(int32_t id);
// The row's first frame sprite, null when the row or the sprite is missing.
const RleSprite* obj_first_sprite(int32_t id);

// The building of a complex index, null outside the table.
const Complex* complex_at(int32_t index);

// The side code of this machine's player (`playerSide` of player 0, -1 while unset).
int32_t local_side();

// The unit graphics windows `unitmem` come from data/unit_graphics.h.

// The battle window's troop and figure words (-1 none). The battle interface (ui/battle) writes
// the active ones, which live here for the view below it; the frame writes the rest in
// find_troop_under_mouse.
extern std::atomic<int32_t> activeTroop, activeFigure, selectedFigure, targetTroop;
extern std::atomic<int32_t> hoverTroop, hoverFigure, selectedGroupLeader;

// Cursor and order previews: the reach in cells of the pending ability or item order (the battle
// window's), and the mouse position and cursor member of the menu archive of the menu and side
// screens (the menu system's).
extern std::atomic<int32_t> orderRange;
extern std::atomic<int32_t> menuCursorX, menuCursorY, menuCursorGraphic;

// The text of the level's event script of that number (`eventTable`), null when there is none or
// when the script holds no terminating NUL, so that the hover text never runs past it.
const char* event_script_text(int32_t event);

// -1 words and a zero order reach and cursor.
void reset_level_inputs();
