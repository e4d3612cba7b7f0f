/*
 * Keeps the small objects lying on map cells in one shared table, linked per cell by index. A
 * creation checks the cell, tells the peers, resolves the graphic, looks for duplicates, and only
 * then claims a slot, fills it and links it. A removal finds the object, tells the peers, then
 * unlinks and frees it under the lock. The type byte tracks a slot's life from free through
 * filling to its real type and back. The bit setters at the end work on the separate area table
 * and take no lock.
 */
#include "battle/troops/map_objects.h"

#include <mutex>

#include "battle/troops/hooks.h"
#include "battle/troops/map_messages.h"
#include "battle/troops/map_tables.h"

plat::CriticalSection mapObjectLock;

namespace {

bool host_only(int type) { return type == 20 || type == 22 || type == 23; }
bool sent_on_create(int type) {
  return type == 17 || type == 18 || type == 19 || type == 26 || type == 33 || type == 34 || type == 37;
}
// Types 32 and 35 are removed by the host alone, although creating them is neither restricted nor
// sent.
bool host_removes(int type) { return host_only(type) || type == 32 || type == 35; }

// Slot 0 is never used, because index 0 means the end of a chain.
bool valid_object(int index) { return index >= 1 && index < map_object_slots(); }

// Calls visit(index) along the chain until it answers true; the index it stopped at, or 0.
template <class Visit>
int walk_chain(const MapCell& cell, Visit visit) {
  const int limit = map_object_slots();
  int index = cell.firstObject;
  for (int seen = 0; valid_object(index) && seen < limit; ++seen) {
    if (visit(index)) return index;
    index = mapObjects[index].next;
  }
  return 0;
}

// The type byte is the slot's claim: it is read and written only under the lock, so two threads
// creating objects at once never take one slot.
int claim_free_slot() {
  std::lock_guard<plat::CriticalSection> hold(mapObjectLock);
  for (int i = 1; i < map_object_slots(); ++i) {
    if (mapObjects[i].type != kMapObjectFree) continue;
    // Marks the slot as taken while its fields are filled outside the lock.
    mapObjects[i].type = kMapObjectFilling;
    return i;
  }
  return -1;
}

// The filled record takes its type and its place at the end of the cell's chain in one step.
void append_object(MapCell& cell, int index, uint8_t type) {
  std::lock_guard<plat::CriticalSection> hold(mapObjectLock);
  mapObjects[index].type = type;
  int last = 0;
  // The visitor never stops the walk, so `last` ends as the tail, or stays 0 for an empty chain.
  walk_chain(cell, [&](int i) {
    last = i;
    return false;
  });
  if (last)
    mapObjects[last].next = static_cast<uint16_t>(index);
  else
    cell.firstObject = static_cast<uint16_t>(index);
}

}  // namespace

int map_object_slots() {
  if (!mapObjects) return 0;
  // A positive capacity below the count wins: count 500 with capacity 300 gives 300, with capacity
  // 0 it gives 500.
  return mapObjectCapacity > 0 && mapObjectCapacity < mapObjectCount ? mapObjectCapacity : mapObjectCount;
}

int find_map_object(int type, int col, int row) {
  const MapCell* cell = map_cell_at(col, row);
  if (!cell) return -1;
  const uint8_t wanted = static_cast<uint8_t>(type);
  const int found = walk_chain(*cell, [&](int i) { return mapObjects[i].type == wanted; });
  return found ? found : -1;
}

int create_map_object(int type, int p1, int p2, int p3, int graphic, int mode, int col, int row, int extra) {
  const bool remote = type < 0;
  // The complement can mark type 0 as well, which a minus sign could not: 0 arrives as -1, 20 as
  // -21.
  if (remote) type = ~type;
  MapCell* cell = map_cell_at(col, row);
  if (!cell) return -1;
  if (host_only(type) && is_water_terrain(cell->terrain)) return -1;

  // Sending comes before the graphic is resolved, so the message carries the caller's own
  // arguments, a ~id included.
  if (troopsHooks.multiplayerOn() && !remote) {
    if (host_only(type)) {
      if (!troopsHooks.isHost()) return 0;
      send_add_hasch(type, p1, p2, p3, graphic, mode, col, row, extra);
    } else if (sent_on_create(type)) {
      send_add_hasch(type, p1, p2, p3, graphic, mode, col, row, extra);
    }
  }

  if (graphic < 0 && type != kObjFire) {
    // A graphic of -8 asks for definition 7.
    graphic = troopsHooks.objectDefinitionIndex(~graphic);
    if (graphic < 0) return 0;
  }
  const uint8_t typeByte = static_cast<uint8_t>(type);
  if (mode == kCreateUnlessSame) {
    const int same = walk_chain(*cell, [&](int i) {
      return mapObjects[i].type == typeByte && mapObjects[i].graphicId == static_cast<int16_t>(graphic);
    });
    if (same) return 0;
  } else if (mode == kCreateOrFind) {
    const int existing = find_map_object(type, col, row);
    // Indexes start at 1, so the result is -2 or lower and cannot be mistaken for the -1 of a
    // failure.
    if (existing > 0) return ~existing;
  }

  // Claimed after the last refusal, so no early return can leave a slot stuck as filling.
  const int index = claim_free_slot();
  if (index < 0) return -1;
  MapObject& object = mapObjects[index];
  object.params[0] = static_cast<uint8_t>(p1);
  object.params[1] = static_cast<uint8_t>(p2);
  object.params[2] = static_cast<uint8_t>(p3);
  object.graphicId = static_cast<int16_t>(graphic);
  object.extra = static_cast<int16_t>(extra);
  // A reused slot still holds its old link, which would tie this chain to another object.
  object.next = 0;
  append_object(*cell, index, typeByte);
  return index;
}

void remove_map_object(int col, int row, int index, int mode) {
  if (col == kColIsCellIndex) {
    if (mapWidth <= 0 || row < 0 || row >= mapCellCount) return;
    // Here `row` holds the cell index, so the column must be taken before it is overwritten: index
    // 200 at width 64 is column 8, row 3.
    col = row % mapWidth;
    row = row / mapWidth;
  }
  const bool remote = index < 0;
  if (remote) index = -index;
  MapCell* cell = map_cell_at(col, row);
  if (!cell) return;

  // In picture mode `index` is a graphic id, so from here on `found` names the object to remove.
  const int found = walk_chain(*cell, [&](int i) {
    if (mode == kRemoveByIndex) return i == index;
    return mode == kRemovePicture && mapObjects[i].type == kObjPicture && mapObjects[i].graphicId == index;
  });
  if (!found) return;

  const int type = mapObjects[found].type;
  if (mode == kRemoveByIndex && troopsHooks.multiplayerOn() && !remote) {
    if (host_removes(type)) {
      if (!troopsHooks.isHost()) return;
      send_del_hasch(col, row, index, mode);
    } else if (type == kObjItem) {
      send_del_hasch(col, row, index, mode);
    }
  }

  // The first walk ran without the lock. Walking again under it yields a predecessor that is still
  // valid and shows whether the object is still linked.
  std::lock_guard<plat::CriticalSection> hold(mapObjectLock);
  int previous = 0;
  const int still = walk_chain(*cell, [&](int i) {
    if (i == found) return true;
    previous = i;
    return false;
  });
  if (still != found) return;  // another thread unlinked it meanwhile
  // The cell's terrain stays as it is whatever the predecessor shows: a predecessor of graphic 46
  // would once have set terrain 46, which no terrain (0..29) is.
  const uint16_t next = mapObjects[found].next;
  if (previous)
    mapObjects[previous].next = next;
  else
    cell->firstObject = next;
  // Freed only after unlinking and under the same lock, so no new object can claim a slot that is
  // still in this chain.
  mapObjects[found].type = kMapObjectFree;
}

namespace {

void change_bits(le16& word, int value) {
  if (value >= 0)
    word = static_cast<uint16_t>(word | value);
  else
    word = static_cast<uint16_t>(word & ~(value & 0xffff));
}

CellArea* area_at(int col, int row) {
  const MapCell* cell = map_cell_at(col, row);
  // The area table runs parallel to the cells, so the cell's position serves as index in both.
  return cell && cellAreas ? &cellAreas[cell - mapCells] : nullptr;
}

}  // namespace

void set_area_bits(int value, int col, int row) {
  if (CellArea* area = area_at(col, row)) change_bits(area->areaBits, value);
}

void set_complex_bits(int value, int col, int row) {
  // The word also holds the structure index in its low 13 bits, so a value reaching into those
  // changes which structure the cell belongs to.
  if (CellArea* area = area_at(col, row)) change_bits(area->complexRef, value);
}
