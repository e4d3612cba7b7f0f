/*
 * Checks that live effects survive saving and loading together with their arrays. The slot table
 * is written first, as 11400 bytes, followed by a 10-byte tag and the arrays in slot order,
 * without any lengths. Loading has to keep that order, because the kind and count in a restored
 * slot give the size of its array. An array that cannot be read costs its slot, while an effect
 * without an array stays.
 */
#include "battle/control/effect_save.h"

#include <gtest/gtest.h>

#include <cstring>

#include "battle/control/particle_pool.h"
#include "effect_fixture.h"
#include "platform/sys/addrwin.h"

namespace {

class EffectSaveTest : public EffectTest {
 protected:
  // A live slot of `kind` whose array of `bytes` bytes (pool or heap) holds 1, 2, 3, ...
  static void* with_array(int slot, int kind, int count, size_t bytes, bool pool) {
    // Pool and heap arrays are saved alike, since the slot refers to both by a 32-bit address in
    // picture.
    void* p = pool ? alloc_particles(nullptr, 0, bytes) : plat::heap_alloc(levelHeap, bytes);
    for (size_t i = 0; i < bytes; ++i) static_cast<uint8_t*>(p)[i] = static_cast<uint8_t>(i + 1);
    effectSlots[slot].launchHeight = static_cast<int16_t>(count);
    effectSlots[slot].picture = static_cast<int32_t>(plat::to_addr32(p));
    // A value that differs by slot shows later that ordinary fields come back as well: slot 30
    // gets 90.
    effectSlots[slot].x = static_cast<int16_t>(slot * 3);
    effectSlots[slot].kind = kind;
    return p;
  }
  static const uint8_t* array_of(int slot) {
    return static_cast<const uint8_t*>(plat::from_addr32_raw(static_cast<uint32_t>(effectSlots[slot].picture.get())));
  }
  static std::vector<uint8_t> pattern(size_t bytes, size_t filled) {
    std::vector<uint8_t> v(bytes, 0);
    for (size_t i = 0; i < filled; ++i) v[i] = static_cast<uint8_t>(i + 1);
    return v;
  }

  // Four live effects: particles in the pool, a trail on the heap, a missile, a short value list.
  void fill_slots() {
    with_array(3, 7, 2, 42, true);
    with_array(10, 15, 1, 12, false);
    effectSlots[20].kind = kEffectMissile;
    effectSlots[20].picture = 6 * 45 + 26;
    with_array(30, 49, 10, 20, false);  // a list of 2 x 10 bytes, saved as 21
  }
};

TEST_F(EffectSaveTest, EachKindSavesWhatItKeeps) {
  struct Case {
    int kind, count;
    size_t bytes;
  } cases[] = {{15, 3, 36},  {7, 4, 84}, {51, 1, 21}, {49, 10, 21}, {57, 21, 63}, {50, 5, 10},
               {58, 0, 312}, {4, 9, 0},  {2, 12, 0},  {7, -3, 0},   {36, 5, 0}};
  // The size is mostly entry size times count: 3 x 12 = 36 for kind 15 and 4 x 21 = 84 for kind 7.
  // Kind 58 takes 312 bytes even at count 0, and a negative count gives 0.
  for (const Case& c : cases) EXPECT_EQ(effect_saved_bytes(c.kind, c.count), c.bytes) << c.kind << " " << c.count;
}

TEST_F(EffectSaveTest, ASavedTableComesBackInTheSameSlotsWithFreshArrays) {
  fill_slots();
  const void* before = array_of(3);
  BlockFile file;
  ASSERT_TRUE(write_effect_slots(file.get()));
  ASSERT_TRUE(write_effect_particles(file.get()));
  const std::vector<uint8_t> bytes = file.bytes();
  ASSERT_EQ(bytes.size(), 11400u + 10 + 42 + 12 + 21);
  EXPECT_EQ(std::memcmp(bytes.data() + 11400, "SAVESFX   ", 10), 0);
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 21, bytes.end()), pattern(21, 20)) << "padded with zeros";

  // Copied before the reset so that the kinds can be compared afterwards. A slot takes 38 bytes,
  // and its kind is read from the first of them.
  const std::vector<uint8_t> table(reinterpret_cast<const uint8_t*>(effectSlots),
                                   reinterpret_cast<const uint8_t*>(effectSlots) + sizeof effectSlots);
  reset_effect_slots();
  clear_particle_pool();
  std::rewind(file.get());
  ASSERT_TRUE(read_effect_slots(file.get()));
  ASSERT_TRUE(read_effect_particles(file.get()));
  for (int slot : {3, 10, 20, 30}) EXPECT_EQ(effect_slot_kind(slot), table[slot * 38]) << slot;
  EXPECT_EQ(effectSlots[20].picture, 6 * 45 + 26) << "a missile's picture code is no array";
  EXPECT_NE(array_of(3), before);
  // Slot 3 had its array in the pool when it was saved; after loading, the array is a heap block
  // of its own with exactly the saved size.
  EXPECT_EQ(plat::heap_block_size(levelHeap, array_of(3)), 42u);
  EXPECT_EQ(std::vector<uint8_t>(array_of(3), array_of(3) + 42), pattern(42, 42));
  EXPECT_EQ(std::vector<uint8_t>(array_of(10), array_of(10) + 12), pattern(12, 12));
  EXPECT_EQ(std::vector<uint8_t>(array_of(30), array_of(30) + 21), pattern(21, 20));
  EXPECT_EQ(effectSlots[30].x, 90);
}

TEST_F(EffectSaveTest, ArraysThatCannotBeReadAreDroppedWithTheirSlots) {
  fill_slots();
  BlockFile file;
  ASSERT_TRUE(write_effect_slots(file.get()));
  ASSERT_TRUE(write_effect_particles(file.get()));
  std::vector<uint8_t> bytes = file.bytes();

  struct Case {
    size_t keep;      // bytes of the file kept
    const char* tag;  // replaces the block's tag
    bool slot3, slot10, slot30;
  } cases[] = {
      {bytes.size(), "SAVEFX    ", false, false, false},   // no block: no array can be trusted
      {11400 + 10 + 42 + 5, nullptr, true, false, false},  // the trail ends early
      {11400 + 10 + 42 + 12 + 20, nullptr, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep);
    std::vector<uint8_t> damaged(bytes.begin(), bytes.begin() + static_cast<long>(c.keep));
    if (c.tag) std::memcpy(damaged.data() + 11400, c.tag, 10);
    file.assign(damaged);
    ASSERT_TRUE(read_effect_slots(file.get()));
    EXPECT_FALSE(read_effect_particles(file.get()));
    if (c.tag) {
      EXPECT_EQ(std::ftell(file.get()), 11400) << "a missing tag puts the position back";
    }
    // The arrays are read in slot order, so a short file costs the slot it breaks off in and those
    // behind it. With 5 of the trail's 12 bytes left, slots 10 and 30 go and slot 3 stays.
    EXPECT_EQ(effect_slot_kind(3) == 7, c.slot3);
    EXPECT_EQ(effect_slot_kind(10) == 15, c.slot10);
    EXPECT_EQ(effect_slot_kind(30) == 49, c.slot30);
    EXPECT_EQ(effect_slot_kind(20), kEffectMissile);
    if (!c.slot10) {
      // The table came back with the address from the time of saving, so a dropped slot must have
      // it cleared.
      EXPECT_EQ(effectSlots[10].picture, 0);
    }
  }
}

}  // namespace
