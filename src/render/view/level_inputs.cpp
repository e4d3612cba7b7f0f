/*
 * Stores the level tables and battle window words that the view reads, and guards access to them.
 * The lookups return null for a missing table or an index outside it, so callers test one pointer
 * instead of the bounds. The reset drops the table pointers without freeing what they point at.
 */
#include "render/view/level_inputs.h"

#include <cstring>

#include "battle/control/event_table.h"
#include "battle/troops/map_tables.h"

ObjRow* obj;
int32_t objCount;
const ObjectDefinition* objectDefinitions;
int32_t objectDefinitionCount;
std::atomic<int32_t> activeTroop{-1}, activeFigure{-1}, selectedFigure{-1}, targetTroop{-1};
std::atomic<int32_t> hoverTroop{-1}, hoverFigure{-1}, selectedGroupLeader{-1};
std::atomic<int32_t> orderRange{0};
int32_t localSide = 0;
std::atomic<int32_t> menuCursorX{0}, menuCursorY{0}, menuCursorGraphic{0};

const ObjRow* obj_row(int32_t id) { return obj != nullptr && id >= 0 && id < objCount ? &obj[id] : nullptr; }

const char* event_script_text(int32_t event) {
  const EventScript* script = event_script(event);
  if (script == nullptr || script->code == nullptr) return nullptr;
  // The search stays within the script's length; without a NUL in there the bytes cannot be handed
  // out as a C string.
  if (std::memchr(script->code, 0, static_cast<size_t>(script->length)) == nullptr) return nullptr;
  return reinterpret_cast<const char*>(script->code);
}

const RleSprite* obj_first_sprite(int32_t id) {
  const ObjRow* row = obj_row(id);
  return row != nullptr ? row->frames[0].get<const RleSprite>() : nullptr;
}

const ObjectDefinition* object_definition(int32_t index) {
  return objectDefinitions != nullptr && index >= 0 && index < objectDefinitionCount ? &objectDefinitions[index]
                                                                                     : nullptr;
}

const Complex* complex_at(int32_t index) {
  return complexes != nullptr && index >= 0 && index < complexCount ? &complexes[index] : nullptr;
}

void reset_level_inputs() {
  obj = nullptr;
  objCount = 0;
  objectDefinitions = nullptr;
  objectDefinitionCount = 0;
  for (LibWindow& w : unitmem) w = LibWindow{};
  // These words hold indices, and 0 is a valid one, so "none" has to be -1.
  for (auto* w :
       {&activeTroop, &activeFigure, &selectedFigure, &targetTroop, &hoverTroop, &hoverFigure, &selectedGroupLeader})
    *w = -1;
  orderRange = 0;
  localSide = 0;
  menuCursorX = 0;
  menuCursorY = 0;
  menuCursorGraphic = 0;
}
