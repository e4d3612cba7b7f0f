// The effect pass's lightning: the one-frame bolt and its freed slot, the counted ends, the random
// bolts' directions, the bolt from the top edge and the glow with its bolts.
#include <cstdlib>

#include "core/ambient_sounds.h"
#include "effect_pass_fixture.h"
#include "view/frame_state.h"

namespace mainpasstest {
namespace {

using EffectBolts = EffectPassTest;

// Fills effect slots with bolt kinds, runs draw_effect_slots and compares the recorded bolt calls
// with the ends, colours and seeds expected. The numbers in the braces passed to slot() are word
// numbers from the fixture's table, so {6, 400} sets word 6 to 400. In the table-driven tests the
// recorder is reset before every case, then the slot is written and drawn. Where chance decides
// the result, plat::srand must come before the draw.
TEST_F(EffectBolts, ATargetBoltIsDrawnInOneFrameAndFreesItsSlot) {
  // A bolt is drawn with ends somewhat outside the screen, but ends counts just those near enough
  // for the ambience counter: from -40 to 400 one end counts, from -40 to 1070 none does and the
  // bolt is still drawn. A bolt of zero length is drawn and counts both ends.
  struct Case {
    int x, y, p6, p7;
    bool drawn;
    int ends;
  } cases[] = {{300, 300, 400, 200, true, 2},
               {-40, 300, 400, 200, true, 1},
               {-40, 300, 1070, 200, true, 0},
               {-60, 300, 1080, 200, false, 0},
               {300, 300, 300, 300, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " -> " << c.p6);
    reset_draw_recorder();
    // The counter runs on from case to case, so just the increase over this draw is compared.
    const int32_t before = ambienceCounters[2];
    slot(7, 6, c.x, c.y, {{6, c.p6}, {7, c.p7}});
    draw_effect_slots();
    EXPECT_EQ(effect_slot_kind(7), 0);
    EXPECT_EQ(ambienceCounters[2] - before, c.ends);
    const auto bolts = rec.of("bolt");
    ASSERT_EQ(bolts.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(drawn(), (std::vector<std::string>{"bolt start", "light line", "hex line", "bolt"}));
      EXPECT_EQ(bolts[0].x, c.p6);  // from the far end to the effect
      EXPECT_EQ(bolts[0].x1, c.x);
      EXPECT_EQ(bolts[0].row, 0);
    }
    // The slot was freed by the first draw, whether or not the bolt was visible, so a second draw
    // must record nothing.
    reset_draw_recorder();
    draw_effect_slots();
    EXPECT_TRUE(rec.calls.empty());
  }
}

TEST_F(EffectBolts, BoltSeedsFollowTheClockAndTheSlot) {
  // With this counter at 40 the clock's share of the seed is 10. The slot number is added to it,
  // so two bolts drawn in the same frame get different seeds, 13 and 19.
  gameClock.SetCounters(0, 0, 40, 0);
  slot(3, 52, 300, 300, {{6, 400}, {7, 300}});
  slot(9, 52, 300, 300, {{6, 400}, {7, 300}});
  draw_effect_slots();
  const auto starts = rec.of("bolt start");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].param, 10u + 3u);
  EXPECT_EQ(starts[1].param, 10u + 9u);
  // Unlike kind 6, this kind keeps its slot after being drawn.
  EXPECT_EQ(effect_slot_kind(3), 52);
}

TEST_F(EffectBolts, AnOwnerOfSide4GivesTheRedColour) {
  Troop& t = units->add_troop(2, 1, {{4, 4}});
  // In the last two cases troop 2 still has side 4, but the slot names no troop or an empty one,
  // so colour 0 shows that the side is read through the owner.
  struct Case {
    uint8_t side;
    int owner;
    int colour;
  } cases[] = {{4, 2, 1}, {3, 2, 0}, {4, -1, 0}, {4, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    reset_draw_recorder();
    t.side = c.side;
    slot(0, 52, 300, 300, {{6, 400}, {7, 300}, {10, c.owner}});
    draw_effect_slots();
    ASSERT_EQ(rec.of("bolt").size(), 1u);
    EXPECT_EQ(rec.of("bolt")[0].row, c.colour);
  }
}

TEST_F(EffectBolts, RandomBoltEndsTakeDifferentDirections) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    for (int steps : {0, 6}) {
      reset_draw_recorder();
      // Seeding again for each step count starts both from the same random sequence, and a failing
      // seed can be repeated by itself.
      plat::srand(seed);
      slot(0, 33, 0, 0, {{6, 5}, {7, 4}, {13, steps}});
      draw_effect_slots();
      const auto bolts = rec.of("bolt");
      ASSERT_GE(bolts.size(), 1u);
      ASSERT_LE(bolts.size(), 3u);
      for (const DrawCall& b : bolts) {
        // With six steps the ends are compared by squared distance, which avoids a root. Six cells
        // of 42 pixels are about 252, so the limit of 150 leaves room for the jitter at both ends.
        const int dx = std::abs(b.x - b.x1), dy = std::abs(b.y - b.y1);
        if (steps == 0) {
          // Both ends in cell (5, 4): only the jitter of 0..42 separates them.
          EXPECT_LE(dx, 42);
          EXPECT_LE(dy, 42);
          for (const auto& [x, y] : {std::pair{b.x, b.y}, std::pair{b.x1, b.y1}}) {
            // Cell (5, 4) starts at x (5 + 7) * 42 = 504 and y (4 + 7) * 34 = 374. This allows x
            // from 483 to 546 and y from 374 to 416.
            EXPECT_GE(x, 12 * 42 - 21);
            EXPECT_LE(x, 12 * 42 + 42);
            EXPECT_GE(y, 11 * 34);
            EXPECT_LE(y, 11 * 34 + 42);
          }
        } else {
          // Six steps apart in directions 60 degrees or more apart: more than the jitter.
          EXPECT_GT(dx * dx + dy * dy, 150 * 150);
        }
        EXPECT_EQ(b.param, 0x35353535u);
      }
    }
  }
}

TEST_F(EffectBolts, TheVerticalBoltRunsFromTheTopEdgeDown) {
  // The positions are screen positions. The bolt is drawn from x -19 but not from -20, and down to
  // y 817 but not 818, which is 50 below a screen of 768 rows.
  struct Case {
    int x, y;
    bool drawn;
  } cases[] = {{300, 400, true}, {-19, 10, true}, {-20, 10, false}, {1073, 817, true}, {300, 818, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    reset_draw_recorder();
    frameScrollX = 100, frameScrollY = 50;
    // The scroll is added here because slots hold map positions; the pass takes it off again, so
    // the recorded ends equal the case's numbers.
    slot(0, 46, c.x + 100, c.y + 50);
    draw_effect_slots();
    const auto bolts = rec.of("bolt");
    ASSERT_EQ(bolts.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    EXPECT_EQ(bolts[0].x, c.x);
    EXPECT_EQ(bolts[0].y, 0);
    EXPECT_EQ(bolts[0].x1, c.x);
    EXPECT_EQ(bolts[0].y1, c.y);
  }
}

TEST_F(EffectBolts, TheGlowWithoutFiguresDrawsNoBolt) {
  // Word 3 is 0, so there is no figure list. A word 2 of 0 still gives one bolt, while 1 and 5
  // give none; the quad and the flare come in all three cases.
  struct Case {
    int p2;
    size_t bolts;
  } cases[] = {{0, 1}, {1, 0}, {5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p2);
    reset_draw_recorder();
    plat::srand(7);
    slot(0, 50, 300, 400, {{2, c.p2}, {3, 0}});
    draw_effect_slots();
    ASSERT_EQ(rec.of("quad").size(), 1u);
    ASSERT_EQ(rec.of("flare").size(), 1u);
    // The flare lies 200 pixels above the effect's y of 400.
    EXPECT_EQ(rec.of("flare")[0].y, 200);
    ASSERT_EQ(rec.of("bolt").size(), c.bolts);
    if (c.bolts != 0) {
      EXPECT_EQ(rec.of("bolt start")[0].blend, -6);
    }
  }
}

TEST_F(EffectBolts, TheGlowBoltsReachTheListedFiguresThatExist) {
  units->add_troop(2, 1, {{4, 4}, {5, 6}});
  auto* list = static_cast<les16*>(alloc_particles(nullptr, 0, 6));
  ASSERT_NE(list, nullptr);
  // Figures 1 and 2 belong to the troop added above. The 0 in between names no figure and must be
  // skipped without ending the list, so three entries give two bolts.
  list[0] = 1, list[1] = 0, list[2] = 2;
  // Word 3 is the length of the list and the data word its 32-bit address. Word 2 is 1, which
  // keeps the glow's own bolt out of the count.
  slot(0, 50, 300, 400, {{2, 1}, {3, 3}}, static_cast<int32_t>(plat::to_addr32(list)));
  draw_effect_slots();
  const auto bolts = rec.of("bolt");
  ASSERT_EQ(bolts.size(), 2u);
  // The bolt ends at the figure's cell: for (4, 4) that is x 497 and y 345, for (5, 6) x 539 and y
  // 413.
  EXPECT_EQ(bolts[0].x1, (4 + 7) * 42 + 35);
  EXPECT_EQ(bolts[0].y1, (4 + 6) * 34 + 5);
  EXPECT_EQ(bolts[1].x1, (5 + 7) * 42 + 35);
  EXPECT_EQ(bolts[1].y1, (6 + 6) * 34 + 5);
  // The pass reads the list through the slot's address, so it may be given back only after the
  // draw.
  free_particles(nullptr, 0, list);
}

}  // namespace
}  // namespace mainpasstest
