// Troops, figures and map things for a generated battle, built in memory: a level heap with the
// troop and figure tables, one unit graphics window per troop (animation set records and sprites
// behind "GRAPHIC  " archive heads, inside the address window), map objects chained to cells,
// buildings with their object definitions, and level object rows. Everything is forgotten again by the
// destructor. Use after a GeneratedBattle exists (the map tables must be installed).
#pragma once

#include <cstdint>
#include <vector>

#include "battle/troops/map_records.h"
#include "view/level_inputs.h"

namespace battlegen {

// An animation set to build: set type, frame count and how many sprite slots it holds (each slot
// gets its own small sprite unless `empty` says none).
struct SetShape {
  uint8_t type = 5;
  uint8_t frames = 1;
  int slots = 12;
};

class BattleUnits {
 public:
  BattleUnits();
  ~BattleUnits();
  BattleUnits(const BattleUnits&) = delete;
  BattleUnits& operator=(const BattleUnits&) = delete;

  // A troop in `slot` with figures first, first + 1, ... standing on the cells (entered into their
  // first free slot). Heroes get 108-byte records.
  Troop& add_troop(int slot, int first, const std::vector<std::pair<int, int>>& cells, bool hero = false);
  // Builds set k for the figure inside its troop's window; returns the set record's address.
  const uint8_t* add_set(int figure, int k, const SetShape& shape);
  // The sprite in slot `entry` of a set built by add_set.
  const RleSprite* set_sprite(const uint8_t* set, int entry) const;
  // Breaks the archive head of a sprite ("X" for "G").
  void spoil_head(const RleSprite* sprite);

  // A map object chained at the front of the cell's chain; returns its index.
  int add_object(int col, int row, uint8_t type, int graphic, uint8_t p1 = 0, int8_t p2 = 0, int8_t p3 = 0);
  MapObject& object(int index) { return objects_[index]; }
  // Level object rows (levelObjects) appended after the existing ones, each with `frames` frames of a
  // 10 x 10 sprite and the kind byte `kind`.
  void add_obj_rows(int count, uint8_t frames = 1, uint8_t kind = 0);
  LevelObject& obj_row(int id) { return objRows_[id]; }
  // Gives level object row `id` (added before) the occlusion mask `bytes` (its 8-byte head and blocks).
  void set_obj_mask(int id, const std::vector<uint8_t>& bytes);
  // A building (complex) over the cells; returns its index.
  int add_building(const std::vector<std::pair<int, int>>& cells, uint8_t state, uint16_t definition,
                   uint8_t flags = 0);
  Complex& building(int index) { return complexes_[index]; }
  // An object definition (levelObjectDefinitions) with every part empty; returns its index.
  int add_definition();
  ObjectDefinition& definition(int index) { return definitions_[index]; }

 private:
  uint8_t* alloc(size_t bytes);  // inside the address window, zeroed
  uint8_t* window_for(int troop);
  std::vector<void*> blocks_;
  std::vector<MapObject> objects_;
  std::vector<LevelObject> objRows_;
  std::vector<Addr32> objMasks_;  // one per row of objRows_
  std::vector<Complex> complexes_;
  std::vector<ObjectDefinition> definitions_;
  std::vector<uint8_t*> windows_;  // per troop slot, null none
  std::vector<size_t> used_;       // bytes used of each window
};

constexpr size_t kUnitWindowBytes = 64 * 1024;

}  // namespace battlegen
