/*
 * Checks how the player table is written to and read from a save file, down to the byte and the
 * file position. fill_table builds one known table and expected_block spells out its bytes by
 * hand; the tests compare what Save writes with that block, or feed Load a changed copy of it. The
 * block is a header of 126 bytes followed by one KI_MODUL block for the computer player. Offsets
 * in the tests count from the start of that layout, so a change to expected_block must be carried
 * over to them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/control/ai_module.h"
#include "battle/control/player_table.h"
#include "control_fixture.h"

namespace {

// Little-endian bytes written by hand, so the expected block does not come from the writer.
struct Bytes {
  std::vector<uint8_t> v;
  Bytes& text(const char* s, size_t n) {
    v.insert(v.end(), s, s + n);
    return *this;
  }
  Bytes& i32(int32_t x) {
    // The cast to unsigned comes before the shift so that negative values also split into plain
    // bytes: 13 gives 0D 00 00 00.
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i)));
    return *this;
  }
  Bytes& i16(int x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
    return *this;
  }
  Bytes& u8(int x) {
    v.push_back(static_cast<uint8_t>(x));
    return *this;
  }
};

class PlayerDataBlock : public ControlTest {
 protected:
  // Two players: the human (controller 1) and a computer player (controller 3) whose module
  // commands troops 5 and 9 and knows one own structure.
  void fill_table() {
    CPlayerTable& pt = playerTable;
    pt.AddPlayer(100, 1);
    pt.AddPlayer(200, 3);
    pt.SetRelation(0, 1, kRelationHostile);
    // Slot 1 has a module because controller 3 is a computer player; slot 0 has none, which is why
    // the block holds a single KI_MODUL part.
    CAiModule* m = pt.aiModules[1];
    m->AddTroop(5);
    m->AddTroop(9);
    m->status = 1;
    m->goalCol = 12, m->goalRow = 13, m->enemyFrontDir = 4;
    m->ownCol = 2, m->ownRow = 3, m->ownFrontDir = 1;
    GoalTile g{};
    g.structure = 77;
    g.status = 2;
    g.troopA = 5;
    g.troopB = kNoGoalTroop;
    m->ownTiles.push_back(g);
  }

  std::vector<uint8_t> expected_block() {
    Bytes b;
    // The header is 10 tag bytes, a 4-byte count, four player records of 12 bytes (value, index,
    // controller) and 16 relations of 4 bytes: 10 + 4 + 48 + 64 = 126. Unused player slots are
    // written as zeros, so the size does not depend on the count.
    b.text("PLAYERDATA", 10).i32(2);
    b.i32(100).i32(0).i32(1);
    b.i32(200).i32(1).i32(3);
    b.i32(0).i32(0).i32(0);
    b.i32(0).i32(0).i32(0);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) b.i32(i == j ? 2 : 1);
    }
    b.text("KI_MODUL", 8).i32(kDefaultAiMode).i32(1).i32(1);
    b.i32(12).i32(13).i32(4).i32(2).i32(3).i32(1);
    // Each list starts with its count. A troop entry takes 2 + 4 bytes, so the two troops fill 12
    // bytes between their count and the count of own tiles.
    b.i32(2).i16(5).i32(0).i16(9).i32(0);
    b.i32(1).i16(77).u8(0).u8(2).i16(5).i16(0xffff);
    b.i32(0);
    return b.v;
  }
};

}  // namespace

TEST_F(PlayerDataBlock, WritesTheStatedBytesWithOneModuleBlock) {
  fill_table();
  BlockFile f;
  ASSERT_TRUE(playerTable.Save(f.get()));
  EXPECT_EQ(f.bytes(), expected_block());
}

TEST_F(PlayerDataBlock, ReadsBackEqualAndAcceptsALowerCaseTag) {
  fill_table();
  std::vector<uint8_t> block = expected_block();
  std::memcpy(block.data(), "playerdata", 10);
  std::memcpy(block.data() + 126, "ki_modul", 8);
  block.push_back(0xAB);  // the next block's first byte
  // Empties the table first, so that the players and the module checked below can come from the
  // file alone.
  reset_player_table();

  BlockFile f;
  f.assign(block);
  ASSERT_TRUE(playerTable.Load(f.get()));
  EXPECT_EQ(std::ftell(f.get()), static_cast<long>(block.size() - 1));
  CPlayerTable& pt = playerTable;
  EXPECT_EQ(pt.count, 2);
  EXPECT_EQ(pt.players[1].value, 200);
  EXPECT_EQ(pt.players[1].controllerId, 3);
  EXPECT_EQ(pt.aiModules[0], nullptr);
  ASSERT_NE(pt.aiModules[1], nullptr);
  const CAiModule& m = *pt.aiModules[1];
  EXPECT_EQ(m.troops.size(), 2u);
  EXPECT_EQ(m.troops[1].troop.get(), 9);
  EXPECT_EQ(m.goalRow, 13);
  ASSERT_EQ(m.ownTiles.size(), 1u);
  EXPECT_EQ(m.ownTiles[0].structure.get(), 77);
  EXPECT_EQ(m.ownTiles[0].troopB.get(), kNoGoalTroop);

  BlockFile again;
  ASSERT_TRUE(playerTable.Save(again.get()));
  // The lower-case tags were accepted on reading, but saving writes the upper-case ones again.
  EXPECT_EQ(again.bytes(), expected_block());
}

TEST_F(PlayerDataBlock, AnotherTagMovesBackTenBytesAndChangesNothing) {
  fill_table();
  BlockFile f;
  f.assign(Bytes{}.text("SCHIRI____", 10).i32(0).v);
  ASSERT_EQ(std::fseek(f.get(), 0, SEEK_SET), 0);
  EXPECT_FALSE(playerTable.Load(f.get()));
  EXPECT_EQ(std::ftell(f.get()), 0);
  EXPECT_EQ(playerTable.count, 2);
  EXPECT_EQ(playerTable.aiModules[1]->troops.size(), 2u);
}

TEST_F(PlayerDataBlock, AModuleBlockMissingFromTheFileLeavesTheModule) {
  fill_table();
  std::vector<uint8_t> block = expected_block();
  block.resize(126);  // the header alone: no KI_MODUL follows
  // These six bytes are fewer than the eight of a module tag, so the file ends during the tag
  // read; the position must still return to 126 for whoever reads the next block.
  block.insert(block.end(), {'S', 'C', 'H', 'I', 'R', 'I'});
  BlockFile f;
  f.assign(block);
  ASSERT_TRUE(playerTable.Load(f.get()));
  EXPECT_EQ(std::ftell(f.get()), 126);
  EXPECT_EQ(playerTable.aiModules[1]->troops.size(), 2u);
}

TEST_F(PlayerDataBlock, DamagedBlocksAreRefusedAndChangeNothing) {
  struct Case {
    const char* what;
    size_t offset;  // where a little-endian int32 is overwritten
    int32_t value;
    size_t cut;  // bytes of the block kept (0 = all)
  };
  // 126 + 8 + 36 is the troop count: header, module tag and nine int32 fields. The own tile count
  // lies 4 + 12 bytes further on. A count of 811 exceeds the 810 troop slots, while 100 is a
  // possible count whose entries would need 600 bytes, more than the file has left.
  const Case cases[] = {
      {"player count 5", 10, 5, 0},
      {"player count -1", 10, -1, 0},
      {"troop list count 811", 126 + 8 + 36, 811, 0},
      {"troop list count -2", 126 + 8 + 36, -2, 0},
      {"own tile count beyond the structures", 126 + 8 + 36 + 4 + 12, 9000, 0},
      {"troop list longer than the file", 126 + 8 + 36, 100, 0},
      {"cut inside the header", 10, 2, 40},
  };
  for (const Case& c : cases) {
    // Every case starts from the same filled table, so the checks after the failed load can tell
    // an untouched table from a partly overwritten one.
    reset_player_table();
    fill_table();
    std::vector<uint8_t> block = expected_block();
    store_le<int32_t>(block.data() + c.offset, c.value);
    if (c.cut) block.resize(c.cut);
    BlockFile f;
    f.assign(block);
    bool refused = false;
    EXPECT_FALSE(playerTable.Load(f.get(), &refused)) << c.what;
    EXPECT_TRUE(refused) << c.what;
    EXPECT_EQ(std::ftell(f.get()), 0) << c.what;
    EXPECT_EQ(playerTable.count, 2) << c.what;
    ASSERT_NE(playerTable.aiModules[1], nullptr) << c.what;
    EXPECT_EQ(playerTable.aiModules[1]->troops.size(), 2u) << c.what;
    EXPECT_EQ(playerTable.aiModules[1]->ownTiles.size(), 1u) << c.what;
  }
}
