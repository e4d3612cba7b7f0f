/*
 * Pins the records to their exact bytes and checks the functions that read, clamp and allocate
 * them. The layout tests fill a record with random bytes, write some named fields and compare the
 * whole record, so a field at a wrong offset or one that spills into its neighbour shows up. The
 * allocation tests take records from levelHeap through alloc_troop and alloc_figure, which put
 * them into the troops, troopPaths, figures and figureMotions tables. That heap must exist before
 * either is called, and the records go with it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "platform/sys/sanitizer.h"
#include "troop_fixture.h"

namespace {

template <class Record>
std::vector<uint8_t> random_blob(unsigned seed) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated; only the low byte
  // of each draw is kept.
  std::mt19937 gen(seed);
  std::vector<uint8_t> blob(sizeof(Record));
  for (auto& b : blob) b = static_cast<uint8_t>(gen());
  return blob;
}

template <class Record>
std::vector<uint8_t> bytes_of(const Record& r) {
  // Copies the record as it lies in memory, so bytes without a named field are compared too.
  std::vector<uint8_t> out(sizeof(Record));
  std::memcpy(out.data(), &r, sizeof(Record));
  return out;
}

// A named field written with a value: the bytes it must leave at its offset.
template <class Record>
struct FieldWrite {
  size_t offset;
  std::vector<uint8_t> expected;
  std::function<void(Record&)> write;
};

// Loads random bytes into a record, writes the named fields, and checks that exactly their bytes
// changed, little-endian, while every other byte came through unchanged.
template <class Record>
void check_writes(const std::vector<FieldWrite<Record>>& writes, unsigned seed) {
  const std::vector<uint8_t> blob = random_blob<Record>(seed);
  Record r;
  std::memcpy(static_cast<void*>(&r), blob.data(), sizeof(Record));
  EXPECT_EQ(bytes_of(r), blob) << "unchanged round trip";
  for (const auto& w : writes) w.write(r);
  std::vector<uint8_t> expected = blob;
  // Goes in the same order as the writes, so if two entries touched one byte the later would win
  // in both.
  for (const auto& w : writes)
    for (size_t i = 0; i < w.expected.size(); ++i) expected[w.offset + i] = w.expected[i];
  const std::vector<uint8_t> actual = bytes_of(r);
  for (size_t i = 0; i < sizeof(Record); ++i) EXPECT_EQ(actual[i], expected[i]) << "byte +" << i;
}

}  // namespace

TEST(TroopRecords, NamedFieldsLandAtTheirOffsetsAndCarriedBytesSurvive) {
  // Entry 19 is the last of the twenty two-byte figure numbers, at 237 + 38 = 275, right before
  // `state` at 277. 4000 is 0x0fa0, stored as a0 0f. Effect reference 4 lies at 413 + 4 * 4 = 429.
  check_writes<Troop>(
      {
          {160, {13}, [](Troop& t) { t.side = 13; }},
          {170, {7}, [](Troop& t) { t.figureCount = 7; }},
          {225, {0x34, 0x12}, [](Troop& t) { t.value = 0x1234; }},
          {237 + 2 * 19, {0xa0, 0x0f}, [](Troop& t) { t.figureList[19] = 4000; }},
          {277, {B_WEHREN}, [](Troop& t) { t.state = B_WEHREN; }},
          {317, {0xff, 0xff, 0xff, 0xff}, [](Troop& t) { t.targetTroop = -1; }},
          {357, {0x05, 0x00, 0x07, 0x00}, [](Troop& t) { t.moveTarget = 7 * 65536 + 5; }},
          {401, {0xfe, 0xff}, [](Troop& t) { t.attackCol = -2; }},
          {413 + 16, {0x03, 0x00, 0x00, 0x21}, [](Troop& t) { t.effectRefs[4] = 0x21000003u; }},
          {497, {0xff, 0xff, 0xff, 0xff}, [](Troop& t) { t.transportRef = -1; }},
      },
      1);
}

TEST(TroopRecords, FigureAndHeroFigureFields) {
  check_writes<Figure>(
      {
          {10, {0x10, 0x27, 0x00, 0x00}, [](Figure& f) { f.cell = 10000; }},
          {14, {0x2a, 0x03}, [](Figure& f) { f.troop = 810; }},
          {24, {0xfb, 0xff}, [](Figure& f) { f.hp = -5; }},
          {28 + 36, {0x10, 0x27, 0, 0}, [](Figure& f) { f.anims[9].raw = 10000; }},
      },
      2);
  // The second animation list starts at 68, right behind the plain figure's ten entries (28 + 10 *
  // 4), and its entry 9, at 68 + 9 * 4 = 104, ends the record at 108.
  check_writes<HeroFigure>(
      {
          {16, {0x90, 0x01}, [](HeroFigure& h) { h.base.col = 400; }},
          {68, {1, 0, 1, 0}, [](HeroFigure& h) { h.anims2[0].raw = 0x10001; }},
          {104, {0xff, 0, 0, 0}, [](HeroFigure& h) { h.anims2[9].raw = 255; }},
      },
      3);
}

TEST(TroopRecords, MotionAndPathFields) {
  check_writes<FigureMotion>(
      {
          {20, {128, 0}, [](FigureMotion& m) { m.speed = 128; }},
          {37, {253}, [](FigureMotion& m) { m.pathStatus = kPathSearching; }},
          {76, {0xe7, 0x03}, [](FigureMotion& m) { m.setFollowFigure(999); }},
          {78, {0x78, 0x56, 0x34, 0x12}, [](FigureMotion& m) { m.setFollowCell(0x12345678); }},
          {115, {0xff, 0x1f}, [](FigureMotion& m) { m.areaMask = 0x1fff; }},
      },
      4);
  check_writes<TroopPath>(
      {
          {0, {27}, [](TroopPath& p) { p.last = 27; }},
          {5, {0xfb}, [](TroopPath& p) { p.endOffsetX = -5; }},
          {34, {11}, [](TroopPath& p) { p.dirs[27] = 11; }},
      },
      5);
}

TEST(TroopRecords, MapRecordFields) {
  check_writes<MapCell>({{8, {0xa0, 0x0f}, [](MapCell& c) { c.figureSlots[2] = 4000; }},
                         {10, {0xff}, [](MapCell& c) { c.terrain = -1; }}},
                        6);
  check_writes<Complex>(
      {{3, {0xe8, 0x03}, [](Complex& c) { c.maxHp = 1000; }}, {14, {9}, [](Complex& c) { c.cover = 9; }}}, 7);
  check_writes<MapObject>(
      {{6, {0x01, 0x01}, [](MapObject& o) { o.next = 257; }}, {8, {0xff, 0xff}, [](MapObject& o) { o.extra = -1; }}},
      8);
  // Both fields lie at odd offsets, so no padding may come before them. INT32_MIN + 1 is
  // 0x80000001, which puts the sign bit in the last byte.
  check_writes<SpellEffect>({{1, {0x1f, 0x03}, [](SpellEffect& e) { e.effectTroop = 799; }},
                             {7, {0x01, 0, 0, 0x80}, [](SpellEffect& e) { e.effectStart = INT32_MIN + 1; }}},
                            9);
  check_writes<ItemType>(
      {{4, {0xfa, 0x00}, [](ItemType& i) { i.price = 250; }}, {6, {0xfd}, [](ItemType& i) { i.melee = -3; }}}, 10);
}

TEST(TroopRecords, ReadsAtOddOffsetsAreLittleEndian) {
  // One byte more than the record, so that it still fits when it starts at the second byte.
  std::vector<uint8_t> blob(sizeof(Troop) + 1, 0);
  // +1 puts the record at an odd address; +225 becomes +226 in the buffer.
  blob[1 + 225] = 0x34;
  blob[1 + 226] = 0x12;
  blob[1 + 309] = 0xfe;
  blob[1 + 310] = 0xff;
  blob[1 + 311] = 0xff;
  blob[1 + 312] = 0xff;
  const Troop* t = reinterpret_cast<const Troop*>(blob.data() + 1);
  EXPECT_EQ(t->value, 0x1234);
  EXPECT_EQ(t->speedPercent, -2);
}

TEST(TroopRecords, FootstepFollowingKeepsStamina) {
  FigureMotion m{};
  // Both bytes are non-zero, so a write of trailFigure over either of them would show.
  m.stamina = 0x0150;
  m.trailFigure = 19;
  EXPECT_EQ(m.stamina, 0x0150);
  m.stamina = -300;
  EXPECT_EQ(m.trailFigure, 19);
  EXPECT_EQ(m.stamina, -300);
}

TEST(TroopRecords, FollowWordsShareTheEndOfTheRoute) {
  FigureMotion m{};
  m.setFollowFigure(-7);
  m.setFollowCell(250000);
  EXPECT_EQ(m.followFigure(), -7);
  EXPECT_EQ(m.followCell(), 250000);
  // The bytes around the follow values, the route's entry 33 and the first of the trail, must stay
  // untouched.
  EXPECT_EQ(m.pathDirs[33], 0);
  EXPECT_EQ(m.trail[0], 0);
}

TEST(TroopRecords, PathIndexesStayInsideTheirArrays) {
  struct Case {
    uint8_t stored;
    int troopLast;
    int figureLast;
  };
  // A troop path has indexes 0 to 27 and a figure path 0 to 39, so 28 is valid for one and not for
  // the other. Larger values, among them the mark kPathSearching (253), give -1 as last index, and
  // a direction read there is kPathEnd.
  const Case cases[] = {
      {0, 0, 0},    {27, 27, 27}, {28, -1, 28},  {39, -1, 39},  {40, -1, -1},
      {50, -1, -1}, {51, -1, -1}, {253, -1, -1}, {254, -1, -1}, {255, -1, -1},
  };
  for (const Case& c : cases) {
    TroopPath p{};
    p.last = c.stored;
    FigureMotion m{};
    m.pathStatus = c.stored;
    EXPECT_EQ(troop_path_last(p), c.troopLast) << int(c.stored);
    EXPECT_EQ(figure_path_last(m), c.figureLast) << int(c.stored);
    EXPECT_EQ(troop_path_dir(p, c.stored), c.troopLast < 0 ? kPathEnd : 0) << int(c.stored);
    EXPECT_EQ(figure_path_dir(m, c.stored), c.figureLast < 0 ? kPathEnd : 0) << int(c.stored);
  }
  TroopPath p{};
  p.last = 2;
  p.dirs[0] = 3;
  // Lies beyond `last`, so it must not be returned although a direction is stored there.
  p.dirs[3] = 5;
  EXPECT_EQ(troop_path_dir(p, 0), 3);
  EXPECT_EQ(troop_path_dir(p, 3), kPathEnd);
  EXPECT_EQ(troop_path_dir(p, -1), kPathEnd);
}

TEST(TroopRecords, FigureCountsFromFilesAreClampedToTheList) {
  Troop t{};
  t.figureCount = 200;
  t.fullStrength = 21;
  t.figureList[19] = 77;
  // The list has twenty entries; a larger count used as it stands would lead to reads past its
  // end.
  EXPECT_EQ(troop_figure_count(t), 20);
  EXPECT_EQ(troop_full_strength(t), 20);
  EXPECT_EQ(troop_member(t, 19), 77);
  EXPECT_EQ(troop_member(t, 20), 0);
  EXPECT_EQ(troop_member(t, -1), 0);
}

using TroopAllocation = TroopTablesTest;

TEST_F(TroopAllocation, SlotsAreBoundedAndRecordsZeroed) {
  EXPECT_EQ(alloc_troop(-1), 0);
  EXPECT_EQ(alloc_troop(kTroopSlots), 0);
  ASSERT_EQ(alloc_troop(kScratchTroop), 1);
  ASSERT_NE(troopPaths[kScratchTroop], nullptr);
  troops[kScratchTroop]->value = 99;
  troopPaths[kScratchTroop]->last = 3;
  // A troop slot asked again is zeroed in place, so pointers to its records stay valid but their
  // contents are gone.
  Troop* before = troops[kScratchTroop];
  ASSERT_EQ(alloc_troop(kScratchTroop), 1);
  EXPECT_EQ(troops[kScratchTroop], before);
  EXPECT_EQ(troops[kScratchTroop]->value, 0);
  EXPECT_EQ(troopPaths[kScratchTroop]->last, 0);

  // Figure numbers start at 1: 0 is refused here, while troop slot 0 can be allocated.
  EXPECT_EQ(alloc_figure(0, 0), 0);
  EXPECT_EQ(alloc_figure(kFigureSlots, 0), 0);
  ASSERT_EQ(alloc_figure(1, 0), 1);
  EXPECT_EQ(figure_record_size(1), kFigureBytes);
  EXPECT_EQ(hero_figure(1), nullptr);
  // A status of 0 would read as a route whose last index is 0, so a new motion record gets
  // kPathNone instead of plain zeros.
  EXPECT_EQ(figureMotions[1]->pathStatus, kPathNone);
  EXPECT_EQ(figureMotions[1]->speed, 0);
  // A slot asked again keeps its records and has them zeroed.
  Figure* figure = figures[1];
  FigureMotion* motion = figureMotions[1];
  figure->hp = 5;
  motion->speed = 7;
  ASSERT_EQ(alloc_figure(1, 0), 1);
  EXPECT_EQ(figures[1], figure);
  EXPECT_EQ(figureMotions[1], motion);
  EXPECT_EQ(figure->hp, 0);
  EXPECT_EQ(motion->speed, 0);
  EXPECT_EQ(motion->pathStatus, kPathNone);
}

TEST_F(TroopAllocation, HeroFigureIs108BytesInMemory) {
  ASSERT_EQ(alloc_figure(kFigureSlots - 1, 1), 1);
  EXPECT_EQ(figure_record_size(kFigureSlots - 1), kHeroFigureBytes);
  HeroFigure* h = hero_figure(kFigureSlots - 1);
  ASSERT_NE(h, nullptr);
  // The record lies right behind its motion record.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(h),
            reinterpret_cast<uint8_t*>(figureMotions[kFigureSlots - 1]) + sizeof(FigureMotion));
  h->anims2[9].raw = 0xffffffffu;  // the last bytes of the record are ours to write
  // A plain slot asked to hold a hero gets a new, larger record and a new motion record.
  ASSERT_EQ(alloc_figure(5, 0), 1);
  // The 7 shows below that the motion record is a new one. Pointers taken from the tables before a
  // plain slot becomes a hero's no longer lead to its records.
  figureMotions[5]->speed = 7;
  ASSERT_EQ(alloc_figure(5, 1), 1);
  EXPECT_NE(hero_figure(5), nullptr);
  EXPECT_EQ(figureMotions[5]->speed, 0);
  EXPECT_EQ(figureMotions[5]->pathStatus, kPathNone);
}

TEST_F(TroopAllocation, RecordsOfManyFiguresAreAllMadeAndKeptApart) {
  // More figures than one block of pairs holds, plain and heroes mixed.
  for (int f = 1; f <= 400; ++f) ASSERT_EQ(alloc_figure(f, f % 7 == 0), 1) << f;
  // All records are filled before any is checked, so where two overlap, the later pattern shows in
  // the earlier record.
  for (int f = 1; f <= 400; ++f) {
    std::memset(static_cast<void*>(figureMotions[f]), f & 0xff, sizeof(FigureMotion));
    std::memset(static_cast<void*>(figures[f]), f & 0xff, static_cast<size_t>(figure_record_size(f)));
  }
  for (int f = 1; f <= 400; ++f) {
    EXPECT_EQ(figure_record_size(f), f % 7 == 0 ? kHeroFigureBytes : kFigureBytes);
    EXPECT_EQ(figures[f]->ammo, f & 0xff) << f;
    // Two equal bytes read as one word give the byte times 0x101: figure 300 is filled with 0x2c
    // and reads 0x2c2c.
    EXPECT_EQ(figureMotions[f]->areaMask.get(), (f & 0xff) * 0x101) << f;
  }
}

#if GH2_ADDRESS_SANITIZER
TEST_F(TroopAllocation, AReadPastAPlainRecordIsReported) {
  ASSERT_EQ(alloc_figure(1, 0), 1);
  ASSERT_EQ(alloc_figure(2, 0), 1);
  // volatile keeps the compiler from dropping a read whose value is not used.
  const auto* bytes = reinterpret_cast<const volatile uint8_t*>(figures[1]);
  // The read runs in a child process, which must die with AddressSanitizer in its error output.
  EXPECT_DEATH((void)bytes[kFigureBytes], "AddressSanitizer");
}
#endif

TEST_F(TroopAllocation, ANewLevelHeapGetsRecordsOfItsOwn) {
  ASSERT_EQ(alloc_figure(1, 0), 1);
  // The old heap goes and its records are dropped from the table one by one, as a level load
  // drops troops; the next records come from the new heap, not from the old one's block.
  figures[1] = nullptr;
  figureMotions[1] = nullptr;
  plat::heap_destroy(levelHeap);
  levelHeap = plat::heap_create();
  ASSERT_EQ(alloc_figure(2, 0), 1);
  figures[2]->hp = 9;
  figureMotions[2]->speed = 7;
  EXPECT_EQ(figures[2]->hp, 9);
}

TEST_F(TroopAllocation, NoLevelHeapMeansNoRecords) {
  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  EXPECT_EQ(alloc_troop(3), 0);
  EXPECT_EQ(alloc_figure(3, 0), 0);
  EXPECT_EQ(troops[3], nullptr);
  // Puts a heap back, so that the test does not end with levelHeap null.
  levelHeap = plat::heap_create();
}

TEST_F(TroopAllocation, EventCodeSlotHoldsAWindowAddress) {
  ASSERT_EQ(alloc_troop(0), 1);
  void* code = plat::heap_alloc(levelHeap, 600, true);
  ASSERT_NE(code, nullptr);
  // The slot keeps a 32-bit address instead of a pointer, so the code must lie in memory that
  // to_addr32 can express, as the level heap's does.
  troops[0]->eventCode.set(code);
  const uint32_t addr = plat::to_addr32(code);
  EXPECT_EQ(troops[0]->eventCode.value(), addr);
  EXPECT_EQ(troops[0]->eventCode.get<uint8_t>(), code);
  // The slot starts at the odd offset 325, so it is read byte by byte, lowest first. The top byte
  // is cast before its shift, as 24 places could run into an int's sign bit.
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(troops[0]) + 325;
  EXPECT_EQ(raw[0] | raw[1] << 8 | raw[2] << 16 | uint32_t(raw[3]) << 24, addr);
  troops[0]->eventCode.set(nullptr);
  EXPECT_EQ(troops[0]->eventCode.value(), 0u);
}
