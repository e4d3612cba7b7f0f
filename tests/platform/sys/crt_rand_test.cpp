/*
 * Checks a seeded pseudo-random generator against the known first draws for seed 1, and that each
 * thread has a state of its own.
 */
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sys/crt_rand.h"

namespace {

TEST(CrtRand, SeedOneGivesKnownSequence) {
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  plat::srand(1);
  for (int e : expected) EXPECT_EQ(plat::rand(), e);
  // A generator with its own state steps alike.
  uint32_t state = 1;
  for (int e : expected) EXPECT_EQ(plat::crt_rand_step(state), e);
}

TEST(CrtRand, ThreadsSeededAlikeDrawIndependently) {
  auto draw = [](std::vector<int>& out) {
    plat::srand(77);
    for (int i = 0; i < 1000; ++i) out.push_back(plat::rand());
  };
  std::vector<int> a, b, reference;
  // With a shared state, the two threads would take draws from each other and miss the reference.
  std::thread ta(draw, std::ref(a)), tb(draw, std::ref(b));
  ta.join();
  tb.join();
  draw(reference);
  EXPECT_EQ(a, reference);
  EXPECT_EQ(b, reference);
}

}  // namespace
