/*
 * Holds an army's units and its pool of unassigned items, and turns both into one block of bytes
 * and back. The adders that take a name resolve it to a number and then go through the numeric
 * adders, so range checks sit in one place. Items leave the pool through GiveItem and return
 * through RemoveUnit, which convert between plain ids and slot bytes. Save and read_army_block
 * must keep the same field order, as the block carries no tags.
 */
#include "campaign/army.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "campaign/byte_reader.h"
#include "core/text_table.h"
#include "data/unit_type.h"

namespace {

constexpr int kUnitTypeCount = 600;

const Troop* unit_type(int type) { return read_unit_type(0, type, nullptr, nullptr, nullptr, UNIT_READ_TEMPLATE); }

}  // namespace

CArmy::CArmy(int32_t armyId, const char* armyName) : id(armyId) {
  if (armyName && std::strlen(armyName) < sizeof name)
    std::memcpy(name, armyName, std::strlen(armyName) + 1);
  else
    std::snprintf(name, sizeof name, "Armee_%d", armyId);
}

// The result is 0 on every path, here and in the other adders, so it doesn't tell whether anything
// was added; the size of the list does.
int CArmy::AddUnits(int unitType, int count, int side, const char* unitName) {
  if (count <= 0) return 0;
  if (side == -1) {
    const Troop* type = unit_type(unitType);
    side = type ? type->side : 0;
  }
  ArmyUnit unit{};
  if (unitName) std::snprintf(unit.name, sizeof unit.name, "%s", unitName);
  unit.unitTypeId = static_cast<uint16_t>(unitType);
  unit.side = static_cast<uint8_t>(side);
  units.insert(units.end(), static_cast<size_t>(count), unit);
  return 0;
}

int CArmy::AddUnitsByName(const char* typeName, int count, const char* unitName) {
  if (!typeName) return 0;
  for (int type = 0; type < kUnitTypeCount; ++type) {
    const Troop* t = unit_type(type);
    if (!t) continue;
    // One byte longer than the field, so the text ends in a zero even when the name fills the
    // field completely.
    char typeText[sizeof t->name + 1] = {};
    std::memcpy(typeText, t->name, sizeof t->name);
    if (strcasecmp(typeText, typeName) == 0) return AddUnits(type, count, t->side, unitName);
  }
  return 0;
}

int CArmy::AddItems(int itemId, int count) {
  if (itemId < kFirstItemId || itemId > kLastItemId) return 0;
  for (int i = 0; i < count; ++i) items.push_back(static_cast<uint16_t>(itemId));
  return 0;
}

int CArmy::AddItemsByName(const char* itemName, int count) {
  if (!itemName) return 0;
  int itemId = 0;
  // A digit must follow the prefix, otherwise the name goes to the text search. "DING12" gives 12;
  // "DING999" stops at 99, which AddItems refuses.
  if (strncasecmp(itemName, "DING", 4) == 0 && std::isdigit(static_cast<unsigned char>(itemName[4]))) {
    // At most three digits matter: anything longer is out of range anyway.
    for (const char* p = itemName + 4; std::isdigit(static_cast<unsigned char>(*p)) && itemId <= kLastItemId; ++p)
      itemId = itemId * 10 + (*p - '0');
  } else {
    // The search ends at the first match. Without one itemId stays 0, which AddItems refuses
    // because ids begin at 1.
    for (int n = kFirstItemId; n <= kLastItemId && itemId == 0; ++n) {
      char key[16];
      std::snprintf(key, sizeof key, "DING%d", n);
      if (strcasecmp(lngTable1.LookupText(key), itemName) == 0) itemId = n;
    }
  }
  return AddItems(itemId, count);
}

void CArmy::GiveItem(int unitIndex, int poolIndex) {
  if (unitIndex < 0 || static_cast<size_t>(unitIndex) >= units.size()) return;
  if (poolIndex < 0 || static_cast<size_t>(poolIndex) >= items.size()) return;
  ArmyUnit& unit = units[static_cast<size_t>(unitIndex)];
  const uint16_t id = items[static_cast<size_t>(poolIndex)];
  if (id < kFirstItemId || id > kLastItemId) return;
  for (uint8_t& slot : unit.items) {
    if (slot != 0) continue;
    // The highest id, 61, becomes 62, so bit 7 stays clear and the item starts unused.
    slot = static_cast<uint8_t>(id + 1);
    // Later pool entries move down by one, so indices beyond this one are stale after the call.
    items.erase(items.begin() + poolIndex);
    return;
  }
}

void CArmy::RemoveUnit(int i) {
  if (i < 0 || static_cast<size_t>(i) >= units.size()) return;
  for (uint8_t slot : units[static_cast<size_t>(i)].items) {
    // The used-up mark is dropped: 0x85 becomes 5 and then id 4. An empty slot gives -1 and is
    // skipped.
    const int id = (slot & kItemSlotIdMask) - 1;
    if (id >= kFirstItemId && id <= kLastItemId) items.push_back(static_cast<uint16_t>(id));
  }
  units.erase(units.begin() + i);
}

void CArmy::RemoveUnitsOfSide(int side) {
  // Runs backwards because RemoveUnit shifts the units behind the erased one, and those have been
  // visited already.
  for (size_t i = units.size(); i-- > 0;)
    if (units[i].side == side) RemoveUnit(static_cast<int>(i));
}

void CArmy::StripItems() {
  items.clear();
  // Carried items are discarded here, not returned to the pool.
  for (ArmyUnit& unit : units) std::memset(unit.items, 0, sizeof unit.items);
}

void CArmy::Save(std::vector<uint8_t>* out) const {
  append_bytes(out, name, sizeof name);
  append_int32(out, id);
  append_int32(out, gold);
  append_int32(out, static_cast<int32_t>(reserved));
  append_int32(out, static_cast<int32_t>(units.size()));
  append_bytes(out, units.data(), units.size() * sizeof(ArmyUnit));
  append_int32(out, static_cast<int32_t>(items.size()));
  append_bytes(out, items.data(), items.size() * sizeof(uint16_t));
}

bool read_army_block(ByteReader& in, CArmy& army) {
  in.Read(army.name, sizeof army.name);
  army.name[sizeof army.name - 1] = 0;
  army.id = in.ReadInt32();
  army.gold = in.ReadInt32();
  army.reserved = static_cast<uint32_t>(in.ReadInt32());
  const int32_t unitCount = in.ReadInt32();
  // Tested before the resize, so a damaged count cannot ask for a huge allocation. When this
  // returns false, the army has already lost its old name, id and gold.
  if (!in.Count(unitCount, sizeof(ArmyUnit))) return false;
  army.units.resize(static_cast<size_t>(unitCount));
  in.Read(army.units.data(), static_cast<int64_t>(unitCount) * static_cast<int64_t>(sizeof(ArmyUnit)));
  for (ArmyUnit& unit : army.units) unit.name[sizeof unit.name - 1] = 0;
  const int32_t itemCount = in.ReadInt32();
  if (!in.Count(itemCount, sizeof(uint16_t))) return false;
  army.items.resize(static_cast<size_t>(itemCount));
  in.Read(army.items.data(), static_cast<int64_t>(itemCount) * 2);
  return in.ok();
}
