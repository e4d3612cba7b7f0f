/*
 * Checks the pool that serves particle memory in runs of 21-byte blocks and falls back on
 * levelHeap for what it cannot hold. The tests allocate and release through two wrappers, then
 * read the per-block tags, where 0 means free, to see which blocks a run holds. The expected block
 * numbers rely on a pool that is empty when a test starts.
 */
#include "battle/control/particle_pool.h"

#include <gtest/gtest.h>

#include "battle/troops/troop_tables.h"
#include "control_fixture.h"
#include "platform/sys/addrwin.h"

namespace {

class ParticlePoolTest : public ControlTest {
 protected:
  static int tagged_blocks() {
    int n = 0;
    for (int b = 0; b < kParticleBlocks; ++b) n += particle_block_tag(b) != 0;
    return n;
  }
  static void* alloc(size_t bytes) { return alloc_particles(nullptr, 0, bytes); }
  static void release(void* p) { free_particles(nullptr, 0, p); }
};

TEST_F(ParticlePoolTest, RequestsTakeRunsRoundedUpToFiftyBlocks) {
  // Bytes round up to blocks, then blocks to a multiple of 50: 20 * 21 + 5 = 425 bytes need 21
  // blocks and take 50, while 51 * 21 bytes need 51 and take 100.
  struct Case {
    size_t bytes;
    int blocks;
  } cases[] = {{1050, 50}, {21, 50}, {20 * 21 + 5, 50}, {51 * 21, 100}, {5250, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    void* p = alloc(c.bytes);
    EXPECT_EQ(particle_block_of(p), 0);
    EXPECT_EQ(tagged_blocks(), c.blocks);
    EXPECT_EQ(particle_capacity(p), static_cast<size_t>(c.blocks) * kParticleBytes);
    release(p);
    EXPECT_EQ(tagged_blocks(), 0);
  }
}

TEST_F(ParticlePoolTest, FirstFitTakesTheFirstFreeGapThatHoldsTheRun) {
  void* a = alloc(50 * 21);
  void* b = alloc(50 * 21);
  void* c = alloc(100 * 21);
  EXPECT_EQ(particle_block_of(b), 50);
  EXPECT_EQ(particle_block_of(c), 100);
  // Leaves 0..49 free below b (50..99) and c (100..199), so a 100-block run must start at 200.
  release(a);
  EXPECT_EQ(particle_block_of(alloc(100 * 21)), 200) << "the 50-block gap at 0 is too small";
  EXPECT_EQ(particle_block_of(alloc(21)), 0);
}

TEST_F(ParticlePoolTest, TooLargeRequestsAndAFullPoolGoToTheLevelHeap) {
  // A run over the whole pool would end on its last block, so even an empty pool turns it down.
  void* big = alloc(static_cast<size_t>(kParticleBlocks) * kParticleBytes);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(particle_block_of(big), -1);
  EXPECT_EQ(plat::heap_block_size(levelHeap, big), static_cast<size_t>(kParticleBlocks) * kParticleBytes);
  EXPECT_EQ(tagged_blocks(), 0);
  release(big);
  EXPECT_EQ(plat::heap_block_size(levelHeap, big), 0u) << "freed on the heap";

  // 199 runs of 50 fill the pool (a run never ends on the last block); the next goes to the heap.
  for (int i = 0; i < 199; ++i) ASSERT_EQ(particle_block_of(alloc(21)), 50 * i);
  void* spill = alloc(21);
  EXPECT_EQ(particle_block_of(spill), -1);
  EXPECT_EQ(plat::heap_block_size(levelHeap, spill), 21u);

  plat::heap_destroy(levelHeap);
  levelHeap = nullptr;
  EXPECT_EQ(alloc(21), nullptr) << "no pool run and no heap";
  levelHeap = plat::heap_create();
}

TEST_F(ParticlePoolTest, ReleasingARunFreesThatRunOnlyEvenWhenTheTagCounterComesRound) {
  void* first = alloc(21);  // blocks 0..49, the counter's first tag
  // 254 more runs come and go at block 50, so the counter is back at the first run's tag.
  for (int i = 0; i < 254; ++i) release(alloc(21));
  // Would get the first run's tag again. Blocks 49 and 50 are neighbours, so equal tags would hide
  // where the first run ends.
  void* second = alloc(21);
  ASSERT_EQ(particle_block_of(second), 50);
  EXPECT_NE(particle_block_tag(0), particle_block_tag(50));
  release(first);
  EXPECT_EQ(particle_block_tag(0), 0);
  EXPECT_NE(particle_block_tag(50), 0) << "the run right behind keeps its blocks";
  EXPECT_EQ(tagged_blocks(), 50);
  release(second);
  EXPECT_EQ(tagged_blocks(), 0);
}

TEST_F(ParticlePoolTest, PointersThatNoRunStartsAtAreIgnored) {
  auto* run = static_cast<uint8_t*>(alloc(21));
  release(nullptr);
  release(run + 5);        // inside a block
  release(run + 10 * 21);  // a block inside the run
  release(run + 60 * 21);  // a free block
  EXPECT_EQ(tagged_blocks(), 50);
  EXPECT_EQ(particle_capacity(run + 10 * 21), 0u);
  clear_particle_pool();
  EXPECT_EQ(tagged_blocks(), 0);
}

}  // namespace
