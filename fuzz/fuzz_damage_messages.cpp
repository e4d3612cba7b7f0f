// Network frames of damage, deaths, ammunition, item use, hits on structures and ability castings
// (CAST_SPELL, GHOST_TAKEOVER), as a peer sends them: each frame is a type byte, a length byte and that many payload
// bytes, applied in turn to a small battle (a 16 x 16 map, three troops, a structure with its hit point holder, a few
// objects).
#include <cstring>
#include <vector>

#include "battle/troops/ability_messages.h"
#include "battle/troops/damage_receive.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_use.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "fuzz_support.h"

namespace {

constexpr int kSide = 16;

void build_battle(std::vector<MapCell>& cells, std::vector<CellArea>& areas, std::vector<MapObject>& objects,
                  std::vector<Complex>& structures) {
  cells.assign(kSide * kSide, MapCell{});
  areas.assign(cells.size(), CellArea{});
  for (CellArea& a : areas) a.complexRef = kComplexNone;
  objects.assign(32, MapObject{});
  for (MapObject& o : objects) o.type = kMapObjectFree;
  structures.assign(1, Complex{});
  structures[0].maxHp = uint16_t{100};
  structures[0].anchorCol = uint16_t{8};
  structures[0].anchorRow = uint16_t{8};
  areas[8 * kSide + 8].complexRef = uint16_t{0};
  mapCells = cells.data();
  cellAreas = areas.data();
  mapWidth = mapHeight = kSide;
  mapCellCount = kSide * kSide;
  mapObjects = objects.data();
  mapObjectCount = mapObjectCapacity = static_cast<int>(objects.size());
  complexes = structures.data();
  complexCount = 1;
  create_map_object(25, 0, 0, 0, 0, 0, 8, 8, 100);
  create_map_object(18, 0, 0, 0, 0, 0, 3, 3, 20);
  create_map_object(45, 0, 0, 0, 0, 0, 4, 3, 1);
  int figure = 1;
  for (int troop = 0; troop < 3; ++troop) {
    alloc_troop(troop);
    Troop& t = *troops[troop];
    t.figureCount = t.fullStrength = 3;
    t.moveFlags = troop == 2;
    t.items[0] = 42 + 1;
    for (int m = 0; m < 3; ++m, ++figure) {
      alloc_figure(figure, 0);
      Figure& f = *figures[figure];
      f.troop = static_cast<int16_t>(troop);
      f.col = static_cast<int16_t>(2 + m);
      f.row = static_cast<int16_t>(2 + 2 * troop);
      f.cell = f.row * kSide + f.col;
      f.hp = int16_t{20};
      cells[static_cast<size_t>(f.cell.get())].figureSlots[0] = static_cast<uint16_t>(figure);
      t.figureList[m] = static_cast<uint16_t>(figure);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  levelHeap = plat::heap_create();
  std::vector<MapCell> cells;
  std::vector<CellArea> areas;
  std::vector<MapObject> objects;
  std::vector<Complex> structures;
  build_battle(cells, areas, objects, structures);
  troopsHooks.useItem = use_item;
  for (size_t at = 0; at + 2 <= size;) {
    const int type = data[at];
    const size_t length = data[at + 1];
    at += 2;
    const size_t take = length < size - at ? length : size - at;
    std::vector<uint8_t> payload(data + at, data + at + take);  // exactly the frame, for the sanitizers
    if (!receive_ability_message(type, payload.data(), static_cast<int>(payload.size())))
      receive_damage_message(type, payload.data(), static_cast<int>(payload.size()));
    at += take;
  }
  reset_troops_state();
  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  return 0;
}
