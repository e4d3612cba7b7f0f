// Animated ground tiles: a tile element runs by its phase offset, or, bound to an effect slot by
// the cell animation, shows the frame that slot counts while the slot lies near the cell.
#include <cstdint>

#include "battle/troops/effect_slot.h"
#include "core/game_clock.h"
#include "view_fixture.h"

using namespace viewtest;

namespace {

constexpr int32_t kX = 1200, kY = 1100;  // the view's top-left in map pixels
constexpr int kCol = 35, kRow = 40;      // a cell well inside the view
constexpr int kSlot = 5;

class TileAnimationTest : public ViewTest {
 protected:
  void SetUp() override {
    open();
    animated = battle->recipe().stillTiles + 1;
    frames = battle->recipe().animatedFrames;
    battle->set_ground(kCol, kRow, animated);
  }
  // The ground cache after a full redraw.
  uint64_t ground() {
    groundDirty = GD_REDRAW_ALL;
    harness->draw(kX, kY);
    return harness->cache_checksum();
  }
  // The ground with the tile running by its phase offset so that it shows frame k in this frame.
  uint64_t ground_showing(int k) {
    const int step = gameClock.GetStepCount() % frames;
    battle->tile(animated).startPhase = static_cast<uint16_t>((k - step + frames) % frames);
    return ground();
  }

  int animated = 0;
  int frames = 0;
};

TEST_F(TileAnimationTest, ATileBoundToAnEffectSlotShowsTheSlotsFrameWhileTheSlotIsNear) {
  std::vector<uint64_t> showing;
  for (int k = 0; k < frames; ++k) showing.push_back(ground_showing(k));
  ASSERT_NE(showing[1], showing[0]) << "the frames must differ for this test";

  struct Case {
    const char* what;
    uint16_t phase;  // the tile's start phase
    int kind, col, row, counter;
    int shown;
  };
  const uint16_t bound = static_cast<uint16_t>(~kSlot);
  const Case cases[] = {
      {"the slot's counter", bound, kEffectAnimatedCell, kCol, kRow, 2, 2},
      {"its counter modulo the frames", bound, kEffectAnimatedCell, kCol, kRow, 4 + 3, 3},
      {"a slot two columns and two rows away", bound, kEffectAnimatedCell, kCol + 2, kRow - 2, 1, 1},
      {"a slot three columns away", bound, kEffectAnimatedCell, kCol - 3, kRow, 1, 0},
      {"a slot three rows away", bound, kEffectAnimatedCell, kCol, kRow + 3, 1, 0},
      {"a slot of another kind", bound, 36, kCol, kRow, 2, 0},
      {"a free slot", bound, kEffectFree, kCol, kRow, 2, 0},
      {"a still tile", 0xFFFF, kEffectAnimatedCell, kCol, kRow, 2, 0},
      {"a still mark in bits 0..11", 0x8FFF, kEffectAnimatedCell, kCol, kRow, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EffectSlot& s = effectSlots[kSlot];
    s = EffectSlot{};
    s.x = static_cast<int16_t>(c.col);
    s.y = static_cast<int16_t>(c.row);
    s.picture = c.counter;
    s.kind = c.kind;
    battle->tile(animated).startPhase = c.phase;
    EXPECT_EQ(ground(), showing[static_cast<size_t>(c.shown)]);
  }
  effectSlots[kSlot] = EffectSlot{};
}

}  // namespace
