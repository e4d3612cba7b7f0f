/*
 * Exercises CArmy: its name, its units, the item pool and the saved block. Items move between
 * units and pool and change form on the way, since a unit's slot holds the id plus one with bit 7
 * as a mark, while the pool holds plain ids. Units added by type take their side from the unit
 * archive that a test writes first. Save appends an army to a byte vector, and read_army_block
 * takes it back through a ByteReader that knows how many bytes are there.
 */
#include "campaign/army.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "campaign/byte_reader.h"
#include "campaign_fixture.h"

namespace {

using camptest::CampaignTest;
using ArmyTest = CampaignTest;

// The bytes go into the slots as they are, so pass the id plus one, or 0 for an empty slot. A unit
// has five slots, and the list must not be longer.
ArmyUnit unit_with_items(std::vector<uint8_t> items, uint8_t side = 1) {
  ArmyUnit u{};
  for (size_t i = 0; i < items.size(); ++i) u.items[i] = items[i];
  u.side = side;
  return u;
}

TEST_F(ArmyTest, AnArmyWithoutAUsableNameIsNamedAfterItsId) {
  EXPECT_STREQ(CArmy(3, nullptr).GetName(), "Armee_3");
  // 255 characters are the most a name may have. A longer one is replaced by the default and not
  // cut, unlike a unit's name.
  EXPECT_STREQ(CArmy(3, std::string(256, 'x').c_str()).GetName(), "Armee_3");
  EXPECT_EQ(std::string(CArmy(3, std::string(255, 'x').c_str()).GetName()), std::string(255, 'x'));
  const CArmy haupt(2, "Haupt");
  EXPECT_STREQ(haupt.GetName(), "Haupt");
  EXPECT_EQ(haupt.GetGold(), 0);
  EXPECT_EQ(haupt.reserved, 0u);
}

TEST_F(ArmyTest, ARemovedUnitLeavesItsItemsInThePoolAndGivingTakesThemBack) {
  CArmy army(0, "A");
  // Slots hold id + 1 (bit 7 a used-up item), the pool plain ids.
  army.units = {unit_with_items({5, 0, 17 | 0x80}), unit_with_items({})};
  // Slot 5 becomes id 4, the empty slot adds nothing, and 17 | 0x80 loses its mark and becomes id
  // 16.
  army.RemoveUnit(0);
  ASSERT_EQ(army.GetItems(), (std::vector<uint16_t>{4, 16}));
  ASSERT_EQ(army.GetUnits().size(), 1u);
  // Unit 0 is now the former second one, as the units move up. Its first empty slot receives id 4
  // as 5.
  army.GiveItem(0, 0);
  EXPECT_EQ(army.GetUnit(0).items[0], 5);
  EXPECT_EQ(army.GetItems(), (std::vector<uint16_t>{16}));
}

TEST_F(ArmyTest, GivingToAFullUnitOrOutOfRangeChangesNothing) {
  CArmy army(0, "A");
  // All five slots are taken; even the byte 1, which stands for id 0, counts as occupied.
  army.units = {unit_with_items({1, 2, 3, 4, 6})};
  army.AddItems(9, 1);
  army.GiveItem(0, 0);
  army.GiveItem(1, 0);
  army.GiveItem(0, 1);
  army.GiveItem(-1, -1);
  EXPECT_EQ(army.GetItems(), (std::vector<uint16_t>{9}));
  EXPECT_EQ(army.GetUnit(0).items[4], 6);
}

TEST_F(ArmyTest, ItemsAreAddedOnlyForIdsOneToSixtyOne) {
  struct Case {
    const char* name;
    int count;
    std::vector<uint16_t> pool;
  };
  // The prefix matches in any case and leading zeros are allowed. The last number does not fit
  // into 32 bits and must not wrap round to a valid id.
  const Case cases[] = {
      {"ding12", 2, {12, 12}}, {"DING0", 1, {}},    {"DING62", 1, {}},
      {"DING61", 1, {61}},     {"Ding007", 1, {7}}, {"DING99999999999", 1, {}},
  };
  for (const Case& c : cases) {
    CArmy army(0, "A");
    army.AddItemsByName(c.name, c.count);
    EXPECT_EQ(army.GetItems(), c.pool) << c.name;
  }
  CArmy army(0, "A");
  army.AddItems(61, 1);
  army.AddItems(62, 1);
  army.AddItems(0, 1);
  // A valid id with a count of 0 adds nothing.
  army.AddItems(4, 0);
  EXPECT_EQ(army.GetItems(), (std::vector<uint16_t>{61}));
}

TEST_F(ArmyTest, NewUnitsCarryNameTypeAndSideOnly) {
  // Type 0, with side 3, is the one type in the archive, so type 7 below cannot be read.
  write_archive({unit_of(4, 3)});
  CArmy army(0, "A");
  army.AddUnits(0, 0, 1, "none");
  army.AddUnits(0, 2, -1, std::string(100, 'n').c_str());
  army.AddUnits(7, 1, -1, "unreadable");
  // The counts 0, 2 and 1 add up to three: the unreadable type still yields a unit.
  ASSERT_EQ(army.GetUnits().size(), 3u);
  const ArmyUnit& u = army.GetUnit(0);
  EXPECT_EQ(std::string(u.name), std::string(79, 'n')) << "a long name is cut to what the unit holds";
  EXPECT_EQ(u.side, 3) << "side -1 takes the unit type's";
  EXPECT_EQ(u.fullStrength, 0);
  EXPECT_EQ(u.troopSlot, 0);
  EXPECT_EQ(army.GetUnit(2).side, 0) << "an unreadable type gives side 0";
  EXPECT_EQ(army.GetUnit(2).unitTypeId, 7);
}

TEST_F(ArmyTest, UnitsAreAddedByTheirTypeNameInAnyCase) {
  testdata::UnitType spear = unit_of(5, 4);
  testdata::put_text(spear, 0, "Speer");
  // The same name stands at ids 1 and 2, so the result shows which of them the search takes.
  write_archive({unit_of(1), spear, spear});
  CArmy army(0, "A");
  army.AddUnitsByName("SPEER", 2, "Rot");
  army.AddUnitsByName("Bogen", 1, "none");
  ASSERT_EQ(army.GetUnits().size(), 2u);
  EXPECT_EQ(army.GetUnit(1).unitTypeId, 1) << "the first matching type";
  EXPECT_EQ(army.GetUnit(1).side, 4);
  EXPECT_STREQ(army.GetUnit(1).name, "Rot");
}

TEST_F(ArmyTest, RemovingASideKeepsTheOthersInOrderAndPoolsItsItems) {
  CArmy army(0, "A");
  army.units = {unit_with_items({1}, 4), unit_with_items({2}, 1), unit_with_items({3}, 4), unit_with_items({4}, 1)};
  // No unit has side 9, so nothing may change.
  army.RemoveUnitsOfSide(9);
  EXPECT_EQ(army.GetUnits().size(), 4u);
  army.RemoveUnitsOfSide(4);
  ASSERT_EQ(army.GetUnits().size(), 2u);
  EXPECT_EQ(army.GetUnit(0).items[0], 2);
  EXPECT_EQ(army.GetUnit(1).items[0], 4);
  EXPECT_EQ(army.GetItems(), (std::vector<uint16_t>{2}));  // slot byte 1 is no item (id 0)
  // Stripping empties the units' slots as well as the pool and does not move one into the other.
  army.StripItems();
  EXPECT_TRUE(army.GetItems().empty());
  EXPECT_EQ(army.GetUnit(0).items[0], 0);
}

TEST_F(ArmyTest, AnArmyBlockReadsBackAsItWasWritten) {
  CArmy empty(1, "Leer");
  std::vector<uint8_t> block;
  empty.Save(&block);
  // The fixed part of a block: 272 bytes up to the units, plus 4 for the item count that follows
  // them.
  EXPECT_EQ(block.size(), 276u);

  CArmy army(4, "Haupt");
  army.SetGold(-120);
  // The odd value and the negative gold show that both fields survive as they are.
  army.reserved = 0xdeadbeef;
  army.units = {unit_with_items({5}, 3)};
  std::snprintf(army.units[0].name, sizeof army.units[0].name, "Garde");
  army.AddItems(17, 2);
  std::vector<uint8_t> bytes;
  army.Save(&bytes);
  // One unit takes 108 bytes and each pool item 2, so two items add 4.
  ASSERT_EQ(bytes.size(), 276u + 108u + 4u);
  ByteReader in(bytes.data(), static_cast<int64_t>(bytes.size()));
  CArmy back(0, "");
  ASSERT_TRUE(read_army_block(in, back));
  EXPECT_EQ(in.Taken(), static_cast<int64_t>(bytes.size()));
  // Saving the copy again compares each stored field at once, including those without a check of
  // their own here.
  std::vector<uint8_t> again;
  back.Save(&again);
  EXPECT_EQ(again, bytes);
  EXPECT_STREQ(back.GetUnit(0).name, "Garde");
}

TEST_F(ArmyTest, AnArmyBlockWithCountsBeyondItsBytesIsRefused) {
  CArmy army(0, "A");
  army.units.resize(2);
  army.AddItems(3, 3);
  std::vector<uint8_t> bytes;
  army.Save(&bytes);
  // The units start right after their count, at 272, so the item count follows two of them at 272
  // + 216 = 488.
  const size_t unitCountAt = 268, itemCountAt = 272 + 2 * 108;
  struct Case {
    size_t at;
    int32_t value;
  };
  // Three units need 324 bytes where 226 are left, and four items need 8 where 6 are left.
  // 0x7fffffff units times 108 overflows 32 bits, so the size has to be checked without wrapping.
  for (const Case& c : {Case{unitCountAt, 3}, Case{unitCountAt, -1}, Case{unitCountAt, 0x7fffffff},
                        Case{itemCountAt, 4}, Case{itemCountAt, -2}}) {
    std::vector<uint8_t> bad = bytes;
    std::memcpy(bad.data() + c.at, &c.value, 4);
    ByteReader in(bad.data(), static_cast<int64_t>(bad.size()));
    CArmy back(0, "");
    EXPECT_FALSE(read_army_block(in, back)) << c.at << " = " << c.value;
  }
  // Names without a terminator end inside their buffers.
  std::vector<uint8_t> unterminated = bytes;
  // Fills the whole 256-byte army name and the 80-byte name of the first unit. The reader must end
  // each in its last byte, which leaves 255 and 79 characters.
  std::memset(unterminated.data(), 'x', 256);
  std::memset(unterminated.data() + 272, 'y', 80);
  ByteReader in(unterminated.data(), static_cast<int64_t>(unterminated.size()));
  CArmy back(0, "");
  ASSERT_TRUE(read_army_block(in, back));
  EXPECT_EQ(std::string(back.GetName()).size(), 255u);
  EXPECT_EQ(std::string(back.GetUnit(0).name).size(), 79u);
}

}  // namespace
