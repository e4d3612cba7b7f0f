// An army of the campaign: its units, gold and the pool of items that no unit carries. The campaign
// owns up to five of them; the level loader turns the active army's units into troops and writes
// the survivors back. Used on the timer thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "data/army_unit.h"

constexpr int kFirstItemId = 1;
constexpr int kLastItemId = 61;
// A unit's item slot holds the item id + 1 (0 empty), bit 7 marking a used-up item; the pool holds
// plain ids.
constexpr uint8_t kItemSlotIdMask = 0x7F;
constexpr int kArmyNameSize = 256;
constexpr int kArmyUnitNameSize = 80;
// An army block without units and items: name, id, gold, reserved word, the two counts.
constexpr int kArmyBlockFixedBytes = kArmyNameSize + 4 * 4 + 4;

class CArmy {
 public:
  // Named `name` when it is given and at most 255 characters long, else "Armee_<id>".
  CArmy(int32_t id, const char* name);

  std::vector<ArmyUnit>& GetUnits() { return units; }
  ArmyUnit& GetUnit(int i) { return units[static_cast<size_t>(i)]; }
  std::vector<uint16_t>& GetItems() { return items; }
  uint16_t GetItem(int i) const { return items[static_cast<size_t>(i)]; }
  const char* GetName() const { return name; }
  int32_t GetId() const { return id; }
  int32_t GetGold() const { return gold; }
  void SetGold(int32_t g) { gold = g; }

  // Appends `count` new units (all zero but name, type and side); side -1 takes the unit type's
  // side code (0 when the type cannot be read). A name is cut to 79 characters.
  int AddUnits(int unitType, int count, int side, const char* unitName);
  // The first unit type 0..599 whose name equals typeName without regard to case.
  int AddUnitsByName(const char* typeName, int count, const char* unitName);
  // Appends the item id `count` times when it lies in 1..61.
  int AddItems(int id, int count);
  // "DING<n>" in any case names item n; any other name is matched against the items' texts.
  int AddItemsByName(const char* itemName, int count);
  // Moves pool entry poolIndex into the unit's first empty slot (as id + 1); nothing when either
  // index is out of range, the pool entry is no item id or the unit has no empty slot.
  void GiveItem(int unitIndex, int poolIndex);
  // The unit's items go to the pool in slot order (as plain ids), then the unit is removed.
  void RemoveUnit(int i);
  void RemoveUnitsOfSide(int side);
  void StripItems();

  // Appends the army block (name buffer, id, gold, reserved word, units, pooled items).
  void Save(std::vector<uint8_t>* out) const;

  std::vector<ArmyUnit> units;
  char name[kArmyNameSize] = {};
  int32_t id = 0;
  int32_t gold = 0;
  uint32_t reserved = 0;
  std::vector<uint16_t> items;
};

class ByteReader;
// Reads an army block into `army`; false when a count exceeds the bytes left. Names are
// terminated within their buffers.
bool read_army_block(ByteReader& in, CArmy& army);
