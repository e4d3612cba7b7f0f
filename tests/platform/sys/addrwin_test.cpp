/*
 * Tests a 4 GiB address window, whose pointers convert to 32-bit offsets and back, and the private
 * heaps that draw their memory from it. The window tests expect exact offsets and the reuse of
 * freed ranges, so they depend on nothing else having been allocated there. The heap tests mostly
 * fill blocks with a known byte and read them back later, which shows both lost contents and
 * overlapping blocks. With AddressSanitizer, a further test expects stray writes to end the
 * process.
 */
#include "platform/sys/addrwin.h"

#include "platform/sys/sanitizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <thread>
#include <vector>

namespace {

using plat::Heap;

// An empty range passes, which the random workload relies on when it draws a size of zero.
bool all_bytes(const void* p, size_t n, uint8_t v) {
  const auto* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != v) return false;
  return true;
}

// Each test runs in a process of its own, so the window starts empty.

TEST(AddressWindow, NullAndBaseConvert) {
  EXPECT_EQ(plat::to_addr32(nullptr), 0u);
  EXPECT_EQ(plat::from_addr32<int>(0), nullptr);
  // The highest 32-bit offset still belongs to the window, while the byte just below the base does
  // not.
  EXPECT_TRUE(plat::in_window(plat::window_base() + 0xFFFFFFFFu));
  EXPECT_FALSE(plat::in_window(plat::window_base() - 1));
  int local = 0;
  EXPECT_FALSE(plat::in_window(&local));
}

TEST(AddressWindowDeathTest, PointerOutsideWindowAborts) {
  // The threadsafe style runs the binary anew for the dying statement instead of carrying on in a
  // plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  int local = 0;
  EXPECT_DEATH(plat::to_addr32(&local), "outside the address window");
}

TEST(AddressWindow, RangesAreAlignedAboveReservedAndZeroed) {
  auto* a = static_cast<uint8_t*>(plat::window_alloc(1));
  // One byte already takes a whole 0x10000 granule, so b starts at 0x10000 + 0x10000 = 0x20000.
  // Its own 0x10001 bytes round up to two granules, which is why 0x20000 bytes can be read and
  // written below.
  auto* b = static_cast<uint8_t*>(plat::window_alloc(0x10001));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(plat::to_addr32(a), plat::kWindowReserved);  // the first range starts right above the reserve
  EXPECT_EQ(plat::to_addr32(b), 0x20000u);
  EXPECT_TRUE(all_bytes(b, 0x20000, 0));
  // Dirtying the whole range makes the later zero check meaningful: untouched pages would read as
  // zero anyway.
  std::memset(b, 0xAB, 0x20000);
  plat::window_free(b);
  // The range is reused and reads as zero again.
  auto* c = static_cast<uint8_t*>(plat::window_alloc(0x20000));
  EXPECT_EQ(c, b);
  EXPECT_TRUE(all_bytes(c, 0x20000, 0));
  plat::window_free(a);
  plat::window_free(c);
}

TEST(AddressWindow, FreedNeighboursCoalesce) {
  void* a = plat::window_alloc(0x10000);
  void* b = plat::window_alloc(0x10000);
  void* c = plat::window_alloc(0x10000);
  // The guard bounds the hole at exactly 0x30000 bytes. If freeing b joined only one neighbour,
  // the longest piece would be 0x20000 and the big request would land behind the guard instead of
  // at a.
  void* guard = plat::window_alloc(0x10000);
  plat::window_free(a);
  plat::window_free(c);
  plat::window_free(b);  // joins both sides
  void* big = plat::window_alloc(0x30000);
  EXPECT_EQ(big, a);
  plat::window_free(big);
  plat::window_free(guard);
}

TEST(AddressWindow, FullWindowGivesNull) {
  // The full 4 GiB can't be had even from an empty window, because the reserve at its bottom is
  // never handed out.
  EXPECT_EQ(plat::window_alloc(size_t{1} << 32), nullptr);
  // Reserving nearly all of it works: the reservation takes no memory.
  void* r = plat::window_reserve((size_t{1} << 32) - 0x20000);
  ASSERT_NE(r, nullptr);
  // Of the 0x20000 bytes outside the reservation, the reserve at the bottom takes 0x10000, so only
  // one granule is left and a request for two must fail.
  EXPECT_EQ(plat::window_alloc(0x20000), nullptr);
  plat::window_free(r);
  void* again = plat::window_alloc(0x20000);
  EXPECT_NE(again, nullptr);
  plat::window_free(again);
}

TEST(PrivateHeap, PointersRoundTripAndStayAboveReserve) {
  Heap* heap = plat::heap_create();
  ASSERT_NE(heap, nullptr);
  for (size_t size : {1u, 16u, 100u, 4000u, 70000u, 600000u}) {
    void* p = plat::heap_alloc(heap, size);
    ASSERT_NE(p, nullptr) << size;
    const uint32_t a = plat::to_addr32(p);
    EXPECT_GE(a, plat::kWindowReserved);
    EXPECT_EQ(plat::from_addr32<void>(a), p);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    // The heap reports the size asked for, not the rounded one: a 1-byte block gives 1 although
    // blocks are aligned to 16.
    EXPECT_EQ(plat::heap_block_size(heap, p), size);
  }
  plat::heap_destroy(heap);
}

TEST(PrivateHeap, ZeroOnRequest) {
  Heap* heap = plat::heap_create();
  void* p = plat::heap_alloc(heap, 256);
  // Leaves a pattern behind, so that the zeroes read later must come from the request's flag and
  // not from fresh memory.
  std::memset(p, 0xCD, 256);
  ASSERT_TRUE(plat::heap_free(heap, p));
  void* q = plat::heap_alloc(heap, 256, true);
  EXPECT_EQ(q, p);  // the freed block is taken again
  EXPECT_TRUE(all_bytes(q, 256, 0));
  void* large = plat::heap_alloc(heap, 1 << 20, true);
  ASSERT_NE(large, nullptr);
  EXPECT_TRUE(all_bytes(large, 1 << 20, 0));
  plat::heap_destroy(heap);
}

TEST(PrivateHeap, FreedBlocksMerge) {
  Heap* heap = plat::heap_create();
  void* a = plat::heap_alloc(heap, 100);
  void* b = plat::heap_alloc(heap, 100);
  void* c = plat::heap_alloc(heap, 100);
  void* d = plat::heap_alloc(heap, 100);
  // Freeing b last puts it between two free blocks, and the live d ends the hole. Had b merged
  // with only one side, about 200 bytes would be free in one piece and the request for 300 could
  // not start at a.
  EXPECT_TRUE(plat::heap_free(heap, a));
  EXPECT_TRUE(plat::heap_free(heap, c));
  EXPECT_TRUE(plat::heap_free(heap, b));
  // a, b and c form one block again, so a request of their joint size fits where a was.
  EXPECT_EQ(plat::heap_alloc(heap, 300), a);
  EXPECT_EQ(plat::heap_block_size(heap, d), 100u);
  plat::heap_destroy(heap);
}

TEST(PrivateHeap, ForeignAndFreedPointersAreRefused) {
  Heap* heap = plat::heap_create();
  Heap* other = plat::heap_create();
  auto* p = static_cast<uint8_t*>(plat::heap_alloc(heap, 64));
  void* big = plat::heap_alloc(heap, 1 << 20);
  int local = 0;
  // A pointer is accepted only by the heap that owns it and only at the start of a live block. The
  // refusals must also leave the block usable, since the proper free of p further down still has
  // to succeed.
  EXPECT_FALSE(plat::heap_free(other, p));
  EXPECT_FALSE(plat::heap_free(heap, &local));
  EXPECT_FALSE(plat::heap_free(heap, p + 16));
  EXPECT_FALSE(plat::heap_free(other, big));
  EXPECT_EQ(plat::heap_block_size(other, p), 0u);
  EXPECT_TRUE(plat::heap_free(heap, p));
  EXPECT_FALSE(plat::heap_free(heap, p));  // twice
  EXPECT_TRUE(plat::heap_free(heap, big));
  EXPECT_FALSE(plat::heap_free(heap, big));
  EXPECT_FALSE(plat::heap_free(heap, nullptr));
  plat::heap_destroy(other);
  plat::heap_destroy(heap);
}

TEST(PrivateHeap, ReallocKeepsContents) {
  Heap* heap = plat::heap_create();
  // Reallocating null acts as a plain allocation.
  auto* p = static_cast<uint8_t*>(plat::heap_realloc(heap, nullptr, 40));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 40; ++i) p[i] = static_cast<uint8_t>(i);
  // Grow step by step through small, chunk-sized and own-range blocks, then shrink again.
  size_t size = 40;
  for (size_t next : {100u, 5000u, 200000u, 900000u, 3000000u, 2000u, 20u}) {
    p = static_cast<uint8_t*>(plat::heap_realloc(heap, p, next));
    ASSERT_NE(p, nullptr) << next;
    EXPECT_EQ(plat::heap_block_size(heap, p), next);
    // Only the first 40 bytes were ever written, so no more can be compared. The last step shrinks
    // from 2000 to 20 and checks min(2000, 20, 40) = 20 bytes.
    const size_t keep = std::min<size_t>({size, next, 40});
    for (size_t i = 0; i < keep; ++i) ASSERT_EQ(p[i], i) << "after " << next;
    size = next;
  }
  int local = 0;
  EXPECT_EQ(plat::heap_realloc(heap, &local, 10), nullptr);
  plat::heap_destroy(heap);
}

TEST(PrivateHeap, GrowsAndKeepsEveryBlockIntact) {
  Heap* heap = plat::heap_create(0x10000);
  std::vector<std::pair<uint8_t*, size_t>> blocks;
  // The blocks add up to about 3 MB, far more than the 0x10000 passed at creation, and each
  // request must still succeed. Contents are compared only after the last allocation, so a later
  // block that overlaps an earlier one is noticed.
  for (int i = 0; i < 2000; ++i) {
    const size_t size = 16 + (i * 37) % 3000;
    auto* p = static_cast<uint8_t*>(plat::heap_alloc(heap, size));
    ASSERT_NE(p, nullptr);
    std::memset(p, i & 0xFF, size);
    blocks.emplace_back(p, size);
  }
  for (size_t i = 0; i < blocks.size(); ++i)
    ASSERT_TRUE(all_bytes(blocks[i].first, blocks[i].second, static_cast<uint8_t>(i & 0xFF))) << i;
  plat::heap_destroy(heap);
}

// Random allocations, reallocations and frees against a model of what each block holds.
TEST(PrivateHeap, RandomWorkloadMatchesModel) {
  Heap* heap = plat::heap_create();
  // The fixed seed gives the same sequence of steps on each run, so a failing step number can be
  // reproduced.
  std::mt19937 rng(7);
  // Maps the start of each live block to its size and fill byte. The check lambda looks entries up
  // with operator[], which would insert a missing one, so it may only be given pointers that are
  // in the map.
  std::map<uint8_t*, std::pair<size_t, uint8_t>> live;
  auto check = [&](uint8_t* p) {
    const auto& [size, v] = live[p];
    return all_bytes(p, size, v) && plat::heap_block_size(heap, p) == size;
  };
  for (int step = 0; step < 6000; ++step) {
    const int op = static_cast<int>(rng() % 3);
    // About one request in eight may reach nearly 800000 bytes, the others stay below 2000. Zero
    // is possible too, and must still give a non-null address that no live block has.
    const size_t size = rng() % 8 == 0 ? rng() % 800000 : rng() % 2000;
    const auto fill = static_cast<uint8_t>(rng());
    if (op == 0 || live.empty()) {
      auto* p = static_cast<uint8_t*>(plat::heap_alloc(heap, size));
      ASSERT_NE(p, nullptr);
      ASSERT_EQ(live.count(p), 0u);
      std::memset(p, fill, size);
      live[p] = {size, fill};
      continue;
    }
    auto it = live.begin();
    std::advance(it, rng() % live.size());
    uint8_t* p = it->first;
    ASSERT_TRUE(check(p)) << "step " << step;
    if (op == 1) {
      ASSERT_TRUE(plat::heap_free(heap, p));
      live.erase(it);
    } else {
      // Both values are copied out first because erasing the entry invalidates the iterator. The
      // entry has to go since the block may move, and it is entered again under its new address.
      const size_t keep = std::min(size, it->second.first);
      const uint8_t old = it->second.second;
      live.erase(it);
      auto* q = static_cast<uint8_t*>(plat::heap_realloc(heap, p, size));
      ASSERT_NE(q, nullptr);
      ASSERT_TRUE(all_bytes(q, keep, old)) << "step " << step;
      std::memset(q, fill, size);
      live[q] = {size, fill};
    }
  }
  for (auto& [p, info] : live) ASSERT_TRUE(check(p));
  plat::heap_destroy(heap);
}

TEST(PrivateHeap, DestroyReturnsRangesForReuse) {
  Heap* heap = plat::heap_create();
  void* small = plat::heap_alloc(heap, 1000);
  void* big = plat::heap_alloc(heap, 3 << 20);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(big, nullptr);
  // Rounds the offset down to its granule, which gives the start of the chunk that holds the small
  // block.
  const uint32_t first = plat::to_addr32(small) & ~(plat::kAllocationGranularity - 1);
  void* guard = plat::window_alloc(1);  // lies behind the heap's ranges
  ASSERT_GT(plat::to_addr32(guard), plat::to_addr32(big));
  plat::heap_destroy(heap);
  // The heap's chunk and its own-range block are free again and form one range before the guard.
  const size_t held = plat::to_addr32(guard) - first;
  void* r = plat::window_alloc(held);
  EXPECT_EQ(plat::to_addr32(r), first);
  plat::window_free(r);
  plat::window_free(guard);
}

#if GH2_ADDRESS_SANITIZER
TEST(PrivateHeapDeathTest, OverrunAndUseAfterFreeAreReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Heap* heap = plat::heap_create();
  // Volatile keeps the compiler from dropping the stores. Byte 19 is the last valid one, and byte
  // 20 already counts as poisoned although alignment pads the block.
  auto* p = static_cast<volatile uint8_t*>(plat::heap_alloc(heap, 20));
  p[19] = 1;
  EXPECT_DEATH(p[20] = 1, "use-after-poison");
  auto* big = static_cast<volatile uint8_t*>(plat::heap_alloc(heap, 1 << 20));
  EXPECT_DEATH(big[1 << 20] = 1, "use-after-poison");
  plat::heap_free(heap, const_cast<uint8_t*>(p));
  EXPECT_DEATH(p[40] = 1, "use-after-poison");
  plat::heap_destroy(heap);
}
#endif

TEST(PrivateHeap, SeveralThreadsShareOneHeap) {
  Heap* heap = plat::heap_create();
  std::vector<std::thread> threads;
  // Worker threads count their failures here, and the main thread checks the sum after joining
  // them.
  std::atomic<int> faults{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([heap, t, &faults] {
      std::vector<uint8_t*> mine;
      for (int i = 0; i < 3000; ++i) {
        auto* p = static_cast<uint8_t*>(plat::heap_alloc(heap, 24 + i % 200));
        if (!p) {
          ++faults;
          return;
        }
        std::memset(p, t, 24 + i % 200);
        mine.push_back(p);
        // Every third round frees a block from the middle, which opens holes among live blocks
        // while other threads allocate. Comparing 24 bytes is always within bounds, as that is the
        // smallest size used.
        if (i % 3 == 0) {
          uint8_t* q = mine[mine.size() / 2];
          if (!all_bytes(q, 24, static_cast<uint8_t>(t)) || !plat::heap_free(heap, q)) ++faults;
          mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(mine.size() / 2));
        }
      }
      for (uint8_t* p : mine)
        if (!all_bytes(p, 24, static_cast<uint8_t>(t)) || !plat::heap_free(heap, p)) ++faults;
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(faults.load(), 0);
  plat::heap_destroy(heap);
}

}  // namespace
