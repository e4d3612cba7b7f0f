/*
 * Keeps the words that the interface and the menus write and the drawing code reads, and turns
 * bare ids into pointers into the level's tables. The row lookups give null for an unloaded table
 * or an id outside it, so callers test one pointer and need no range check of their own.
 * reset_level_inputs returns the shared words to their idle values.
 */
#include "view/level_inputs.h"

#include <cstring>

#include "battle/control/event_table.h"
#include "battle/control/mission_opcodes.h"
#include "battle/troops/map_tables.h"

// Each word is atomic by itself; a troop word and a figure word read one after the other may come
// from different updates.
std::atomic<int32_t> activeTroop{-1}, activeFigure{-1}, selectedFigure{-1}, targetTroop{-1};
std::atomic<int32_t> hoverTroop{-1}, hoverFigure{-1}, selectedGroupLeader{-1};
std::atomic<int32_t> orderRange{0};
std::atomic<int32_t> menuCursorX{0}, menuCursorY{0}, menuCursorGraphic{0};

const LevelObject* obj_row(int32_t id) {
  return levelObjects != nullptr && id >= 0 && id < levelObjectCount ? &levelObjects[id] : nullptr;
}

const char* event_script_text(int32_t event) {
  const EventScript* script = event_script(event);
  if (script == nullptr || script->code == nullptr) return nullptr;
  if (std::memchr(script->code, 0, static_cast<size_t>(script->length)) == nullptr) return nullptr;
  return reinterpret_cast<const char*>(script->code);
}

const RleSprite* obj_first_sprite(int32_t id) {
  const LevelObject* row = obj_row(id);
  return row != nullptr ? row->frames[0].get<const RleSprite>() : nullptr;
}

const Complex* complex_at(int32_t index) {
  return complexes != nullptr && index >= 0 && index < complexCount ? &complexes[index] : nullptr;
}

int32_t local_side() { return playerSide[0]; }

void reset_level_inputs() {
  for (LibWindow& w : unitmem) w = LibWindow{};
  for (auto* w :
       {&activeTroop, &activeFigure, &selectedFigure, &targetTroop, &hoverTroop, &hoverFigure, &selectedGroupLeader})
    *w = -1;
  orderRange = 0;
  menuCursorX = 0;
  menuCursorY = 0;
  menuCursorGraphic = 0;
}
