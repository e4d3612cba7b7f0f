/*
 * Checks how slots of the shared effect table are claimed, published and released. A claim marks
 * its slot as being built, setting another kind makes it live, and a release frees a slot still
 * being built. Threads may claim at the same time, so finding a free slot and marking it must act
 * as one step.
 */
#include "battle/troops/effect_slot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "battle/troops/reset.h"
#include "support/testsupport.h"

namespace {

class EffectSlotTest : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_troops_state};
};

TEST_F(EffectSlotTest, ClaimTakesTheFirstFreeSlotAndMarksItBeingBuilt) {
  effectSlots[1].kind = kEffectShot;
  effectSlots[2].x = 77;  // left over from an earlier effect
  // The argument is the slot where the search starts: slot 1 is taken, so 2 is next, though slot 0
  // is free.
  EXPECT_EQ(claim_effect_slot(1), 2);
  EXPECT_EQ(effect_slot_kind(2), kEffectBuilding);
  EXPECT_EQ(effectSlots[2].x, 0) << "the record is cleared";
  EXPECT_EQ(claim_effect_slot(0), 0);
  EXPECT_EQ(claim_effect_slot(1), 3);
}

TEST_F(EffectSlotTest, PublishedKindIsLiveAndOnlyAnUnfinishedSlotIsReleased) {
  const int slot = claim_effect_slot(1);
  release_effect_slot(slot);
  EXPECT_EQ(effect_slot_kind(slot), kEffectFree);
  ASSERT_EQ(claim_effect_slot(1), slot);
  set_effect_slot_kind(slot, kEffectMissile);
  release_effect_slot(slot);
  EXPECT_EQ(effect_slot_kind(slot), kEffectMissile) << "a flying missile stays";
  set_effect_slot_kind(slot, kEffectFree);
  EXPECT_EQ(claim_effect_slot(1), slot);
}

TEST_F(EffectSlotTest, FullTableOrStrayKindsGiveNoSlot) {
  for (int i = 0; i < kEffectSlots; ++i) ASSERT_EQ(claim_effect_slot(0), i);
  EXPECT_EQ(claim_effect_slot(0), -1);
  reset_effect_slots();
  effectSlots[0].kind = 256;  // a damaged save game: low byte 0, yet not free
  EXPECT_EQ(claim_effect_slot(0), 1);
  EXPECT_EQ(effect_slot_kind(0), 256);
  // A start past the last slot gives -1, and index -1 reads as kind 0.
  EXPECT_EQ(claim_effect_slot(kEffectSlots), -1);
  EXPECT_EQ(effect_slot_kind(-1), 0);
}

TEST_F(EffectSlotTest, ThreadsNeverClaimTheSameSlot) {
  constexpr int kThreads = 4;
  std::vector<std::vector<int>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&got, t] {
      // Each thread fills its own list until the table is full, so the lists need no lock.
      for (int slot; (slot = claim_effect_slot(0)) >= 0;) got[t].push_back(slot);
    });
  for (std::thread& t : threads) t.join();
  std::vector<int> all;
  for (const auto& g : got) all.insert(all.end(), g.begin(), g.end());
  std::sort(all.begin(), all.end());
  // The right total and, once sorted, the run 0, 1, 2 and so on rule out both duplicates and gaps.
  ASSERT_EQ(all.size(), static_cast<size_t>(kEffectSlots));
  for (int i = 0; i < kEffectSlots; ++i) EXPECT_EQ(all[i], i);
}

}  // namespace
