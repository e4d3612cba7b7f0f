// The frame warm-up: which sprites of the bound tables reach the back surface, and how the lock of
// that surface is waited for.
#include "data/warm_frames.h"

#include <algorithm>
#include <vector>

#include "base/shared_flags.h"
#include "data/anim_cache.h"
#include "data/hooks.h"
#include "platform/sys/clock.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/render_target.h"
#include "testdata/sprite_encoder.h"
#include "testdata/unit_files.h"
#include "unit_fixture.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr uint16_t kBackground = 0x0841;
constexpr uint16_t kInk = 0x1234;

// The back surface as the hooks hand it out, and what they were asked.
struct FakeBack {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kWidth * kHeight, kBackground);
  int busyAnswers = 0;
  bool available = true;
  int locks = 0, unlocks = 0;
};
FakeBack* back = nullptr;

int lock_back(BackSurfaceLock* out) {
  ++back->locks;
  if (back->busyAnswers > 0) {
    --back->busyAnswers;
    return BACK_SURFACE_BUSY;
  }
  if (!back->available) return BACK_SURFACE_UNAVAILABLE;
  *out = {reinterpret_cast<uint8_t*>(back->pixels.data()), kWidth * 2, kWidth, kHeight};
  return BACK_SURFACE_LOCKED;
}
void unlock_back() { ++back->unlocks; }

class WarmFramesTest : public unittest::UnitFixture {
 protected:
  FakeBack fake;
  gh2test::FakeClockScope clock;

  void SetUp() override {
    UnitFixture::SetUp();
    back = &fake;
    dataHooks.lockBackSurface = lock_back;
    dataHooks.unlockBackSurface = unlock_back;
    std::fill(std::begin(paletteBanks), std::begin(paletteBanks) + kPaletteBankBytes / 2, kInk);
  }
  void TearDown() override {
    reset_palette_banks();
    back = nullptr;
    UnitFixture::TearDown();
  }

  // Sprites 1..6: a w x 1 line at hot spot (0, 0), w = 2 x entry; entry 4 has a tag that is not a
  // graphic's. The archive is mapped whole.
  void open_sprites() {
    std::vector<testdata::ArchiveEntry> entries{{"GRAPHIC  ", std::vector<uint8_t>(16), true}};
    for (int i = 1; i <= 6; ++i) {
      testdata::SpriteShape shape;
      shape.width = 2 * i;
      entries.push_back({i == 4 ? "SOUND    " : "GRAPHIC  ", testdata::solid_sprite(shape, 2), true});
    }
    ASSERT_TRUE(testdata::write_archive(path("grf.dat"), path("grf.key"), entries, true));
    open_lib(&grfmap, path("grf.dat").c_str(), path("grf.key").c_str(), 1);
  }
  // A troop in slot `slot` whose one figure has a standing animation of sprites 1..6.
  void troop_with_frames(int slot, int figure) {
    ASSERT_TRUE(alloc_troop(slot));
    ASSERT_TRUE(alloc_figure(figure, 0));
    troops[slot]->figureCount = 1;
    troops[slot]->figureList[0] = static_cast<uint16_t>(figure);
    testdata::UnitAnim a;
    a.firstFrameId = 1;
    const std::vector<uint8_t> rec = testdata::unit_anim_bytes(a);
    bind_figure_animation_from_archive(figure, 0, rec.data());
  }
  // The pixels from (512, 384) rightwards that carry the ink.
  int inked_run() const {
    int n = 0;
    while (fake.pixels[384 * kWidth + 512 + n] == kInk) ++n;
    return n;
  }
};

TEST_F(WarmFramesTest, EveryGraphicFrameIsDrawnAtTheScreenCentre) {
  open_sprites();
  troop_with_frames(0, 1);
  plat::flags_set(controlFlags, CF_LOADING_SCREEN);
  renderTarget.renderPixels = nullptr;

  warm_figure_frames();

  EXPECT_EQ(inked_run(), 12) << "the widest graphic, entry 6, was drawn";
  EXPECT_EQ(fake.pixels[383 * kWidth + 512], kBackground);
  EXPECT_FALSE(plat::flags_test(controlFlags, CF_LOADING_SCREEN));
  EXPECT_EQ(fake.unlocks, 1);
  EXPECT_EQ(renderTarget.renderPixels, nullptr) << "the caller's render target is put back";
}

TEST_F(WarmFramesTest, OnlySpritesTaggedAsGraphicsAreDrawn) {
  open_sprites();
  troop_with_frames(0, 1);
  // Leave only direction 3 (entry 4, not a graphic) in the table.
  uint8_t* table = figures[1]->anims[0].get<uint8_t>();
  for (int i = 0; i < 6; ++i)
    if (i != 3) std::fill(table + 2 + i * 4, table + 6 + i * 4, uint8_t{0});
  warm_figure_frames();
  EXPECT_EQ(inked_run(), 0);
}

TEST_F(WarmFramesTest, ABusySurfaceIsAskedAgainAndAMissingOneDrawsNothing) {
  open_sprites();
  troop_with_frames(0, 1);
  fake.busyAnswers = 3;
  const uint32_t before = plat::GetTickCount();
  warm_figure_frames();
  EXPECT_EQ(fake.locks, 4);
  EXPECT_EQ(plat::GetTickCount() - before, 3u) << "a millisecond between the tries";
  EXPECT_EQ(inked_run(), 12);

  fake = FakeBack{};
  fake.available = false;
  plat::flags_set(controlFlags, CF_LOADING_SCREEN);
  warm_figure_frames();
  EXPECT_EQ(fake.unlocks, 0);
  EXPECT_EQ(inked_run(), 0);
  EXPECT_FALSE(plat::flags_test(controlFlags, CF_LOADING_SCREEN));
}

}  // namespace
