/*
 * Builds troops, figures, sprites, map objects and buildings in memory and publishes them through
 * the game's global tables. The records of objects, buildings and level rows live in this object's
 * vectors, and the globals point into them, so each add method sets its pointer and count again
 * after growing a vector. Sprites and masks lie in blocks from alloc, which the destructor frees.
 * Because the globals are shared, only one BattleUnits can be in use at a time. Troops have to be
 * added before their animation sets, since add_set finds the window through the figure's troop.
 */
#include "battlegen/battle_units.h"

#include <cstring>

#include "battle/troops/cell_slots.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "testdata/sprite_encoder.h"

namespace battlegen {

namespace {

constexpr int kMaxObjects = 4096;
constexpr int kMaxBuildings = 64;

// Half see-through, so that the colour overlays of the previews show on it.
std::vector<uint8_t> small_sprite(int bank) {
  // The hot spot (5, 9) is in the middle of the bottom row of the 10 x 10 sprite.
  testdata::SpriteShape s;
  s.width = s.height = 10;
  s.hotX = 5;
  s.hotY = 9;
  s.bank = bank;
  s.selector = 8;
  return testdata::solid_sprite(s, 7);
}

// Writes a sprite behind its archive head at p; returns the sprite's address.
uint8_t* put_sprite(uint8_t* p, const std::vector<uint8_t>& sprite) {
  // The returned address lies past the head, so the head can be found again by stepping back
  // kLibHeadSize bytes, as spoil_head does.
  std::memcpy(p, "GRAPHIC  ", kLibHeadSize);
  std::memcpy(p + kLibHeadSize, sprite.data(), sprite.size());
  return p + kLibHeadSize;
}

}  // namespace

BattleUnits::BattleUnits() : windows_(kTroopSlots, nullptr), used_(kTroopSlots, 0) {
  levelHeap = plat::heap_create();
  // Within the reserved size, references handed out by object() survive further adds. objRows_ has
  // no such reserve, so a reference from obj_row() may end with the next add_obj_rows.
  objects_.reserve(kMaxObjects);
  objects_.push_back(MapObject{});  // slot 0 ends chains
  complexes_.reserve(kMaxBuildings);
  definitions_.reserve(kMaxBuildings);
  mapObjects = objects_.data();
  mapObjectCount = mapObjectCapacity = 1;
}

BattleUnits::~BattleUnits() {
  // The tables go before the heap that holds their records, and the unit windows are emptied
  // before their blocks are freed, so no global is left pointing at released memory.
  reset_troop_tables();
  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  for (LibWindow& w : unitmem) w = LibWindow{};
  for (void* b : blocks_) plat::window_free(b);
  mapObjects = nullptr;
  mapObjectCount = mapObjectCapacity = 0;
  complexes = nullptr;
  complexCount = 0;
  levelObjects = nullptr;
  levelObjectMasks = nullptr;
  levelObjectCount = 0;
  levelObjectDefinitions = nullptr;
  levelObjectDefinitionCount = 0;
}

// The block belongs to blocks_ and lives until the destructor; callers never free it. It has to
// come from the address window because records keep sprite addresses in 32 bits.
uint8_t* BattleUnits::alloc(size_t bytes) {
  void* b = plat::window_alloc(bytes);
  blocks_.push_back(b);
  return static_cast<uint8_t*>(b);
}

uint8_t* BattleUnits::window_for(int troop) {
  // Made on first use, so add_troop and add_set share one window per troop.
  if (windows_[troop] == nullptr) {
    windows_[troop] = alloc(kUnitWindowBytes);
    unitmem[troop] = LibWindow{windows_[troop], 0, static_cast<int32_t>(kUnitWindowBytes), LIB_WINDOW_HEAP_COPY};
  }
  return windows_[troop];
}

// Figure numbers run on from `first`: three cells with first 5 give figures 5, 6 and 7. The number
// of cells has to fit both the byte-sized figureCount and figureList.
Troop& BattleUnits::add_troop(int slot, int first, const std::vector<std::pair<int, int>>& cells, bool hero) {
  alloc_troop(slot);
  Troop& t = *troops[slot];
  t.troopClass = hero ? kHeroClassLetter : 'a';
  t.figureCount = t.fullStrength = static_cast<uint8_t>(cells.size());
  t.controller = 1;
  for (size_t i = 0; i < cells.size(); ++i) {
    const int f = first + static_cast<int>(i);
    alloc_figure(f, hero);
    Figure& fig = *figures[f];
    fig.classLetter = hero ? kHeroClassLetter : 'a';
    fig.troop = static_cast<int16_t>(slot);
    fig.col = static_cast<int16_t>(cells[i].first);
    fig.row = static_cast<int16_t>(cells[i].second);
    // Cells are numbered row by row: column 3, row 2 on a map 10 wide is cell 2 * 10 + 3 = 23.
    // Position and cell are filled in before enter_cell is called.
    fig.cell = cells[i].second * mapWidth + cells[i].first;
    t.figureList[i] = static_cast<uint16_t>(f);
    enter_cell(f);
  }
  window_for(slot);
  return t;
}

// A set is two bytes (type, frames), then one 4-byte sprite address per slot, then the sprites
// with their heads. With 12 slots the first head starts 2 + 48 = 50 bytes into the record. Sets of
// a troop are packed one behind the other and never released singly, so together they have to fit
// into kUnitWindowBytes.
const uint8_t* BattleUnits::add_set(int figure, int k, const SetShape& shape) {
  const int troop = figures[figure]->troop;
  uint8_t* base = window_for(troop);
  size_t& used = used_[troop];
  uint8_t* rec = base + used;
  rec[0] = shape.type;
  rec[1] = shape.frames;
  used += 2 + 4 * static_cast<size_t>(shape.slots);
  for (int i = 0; i < shape.slots; ++i) {
    const std::vector<uint8_t> sprite = small_sprite(i % 4);
    uint8_t* at = put_sprite(base + used, sprite);
    used += kLibHeadSize + sprite.size();
    const uint32_t a = plat::to_addr32(at);
    // The address fields start at offset 2 and so may be unaligned, hence memcpy here and in
    // set_sprite.
    std::memcpy(rec + 2 + 4 * i, &a, 4);
  }
  const uint32_t setAddr = plat::to_addr32(rec);
  // Sets from 10 on are in the hero's second table: k = 12 goes to anims2[2]. For a figure that is
  // no hero such a set is built and returned but attached to nothing.
  if (k < 10) {
    figures[figure]->anims[k].raw = setAddr;
  } else if (HeroFigure* h = hero_figure(figure)) {
    h->anims2[k - 10].raw = setAddr;
  }
  return rec;
}

const RleSprite* BattleUnits::set_sprite(const uint8_t* set, int entry) const {
  uint32_t a;
  std::memcpy(&a, set + 2 + 4 * entry, 4);
  return plat::from_addr32<const RleSprite>(a);
}

// Only for sprites written by put_sprite, as the byte changed lies in front of the sprite.
void BattleUnits::spoil_head(const RleSprite* sprite) {
  const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(sprite))[-kLibHeadSize] = 'X';
}

int BattleUnits::add_object(int col, int row, uint8_t type, int graphic, uint8_t p1, int8_t p2, int8_t p3) {
  MapCell& cell = mapCells[row * mapWidth + col];
  MapObject o{};
  o.type = type;
  o.params[0] = p1;
  o.params[1] = static_cast<uint8_t>(p2);
  o.params[2] = static_cast<uint8_t>(p3);
  o.graphicId = static_cast<int16_t>(graphic);
  // Index 0 ends the chain. On an empty cell object 1 gets next 0; object 2 added there gets next
  // 1 and becomes firstObject.
  o.next = cell.firstObject;
  objects_.push_back(o);
  const int index = static_cast<int>(objects_.size()) - 1;
  cell.firstObject = static_cast<uint16_t>(index);
  mapObjects = objects_.data();
  mapObjectCount = mapObjectCapacity = static_cast<int>(objects_.size());
  return index;
}

void BattleUnits::add_obj_rows(int count, uint8_t frames, uint8_t kind) {
  for (int i = 0; i < count; ++i) {
    LevelObject r{};
    r.frameCount = frames;
    r.kind = kind;
    r.destructibleRow = -1;
    for (int f = 0; f < frames && f < kLevelObjectFrames; ++f) {
      const std::vector<uint8_t> sprite = small_sprite(f % 4);
      uint8_t* p = alloc(sprite.size() + kLibHeadSize);
      r.frames[f].set(put_sprite(p, sprite));
    }
    objRows_.push_back(r);
    // An empty mask goes in with each row, so that one id serves both tables.
    objMasks_.push_back(Addr32{});
  }
  levelObjects = objRows_.data();
  levelObjectMasks = objMasks_.data();
  levelObjectCount = static_cast<int32_t>(objRows_.size());
}

// The row has to exist already. A second call replaces the mask's address; the earlier block stays
// allocated until the destructor.
void BattleUnits::set_obj_mask(int id, const std::vector<uint8_t>& bytes) {
  uint8_t* p = alloc(bytes.size());
  std::copy(bytes.begin(), bytes.end(), p);
  objMasks_[id].set(p);
}

int BattleUnits::add_building(const std::vector<std::pair<int, int>>& cells, uint8_t state, uint16_t definition,
                              uint8_t flags) {
  Complex c{};
  c.complexState = state;
  c.definition = definition;
  c.complexFlags = flags;
  complexes_.push_back(c);
  const int index = static_cast<int>(complexes_.size()) - 1;
  // A cell refers to one building only, so a later building over the same cell takes it over.
  for (auto [col, row] : cells) cellAreas[row * mapWidth + col].complexRef = static_cast<uint16_t>(index);
  complexes = complexes_.data();
  complexCount = index + 1;
  return index;
}

int BattleUnits::add_definition() {
  ObjectDefinition d{};
  // Empty parts are marked with kNoBuildingPart explicitly, in every state of the definition.
  for (auto& state : d.parts)
    for (BuildingPart& p : state) p.code = kNoBuildingPart;
  definitions_.push_back(d);
  levelObjectDefinitions = reinterpret_cast<uint8_t*>(definitions_.data());
  levelObjectDefinitionCount = static_cast<int32_t>(definitions_.size());
  return levelObjectDefinitionCount - 1;
}

}  // namespace battlegen
