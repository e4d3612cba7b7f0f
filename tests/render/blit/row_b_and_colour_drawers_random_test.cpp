// Row B's drawers, the raster-half solid drawer and the colour drawers against their plain per-pixel
// references on random sprites and clip rectangles, and on malformed sprites.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "blit_fixture.h"
#include "random_sprites.h"
#include "random_typed_sprites.h"
#include "reference_row_b.h"
#include "render/blit/raster_solid_sprite_drawer.h"
#include "render/blit/recoloured_sprite_drawer.h"
#include "render/blit/shadowless_quarter_blend_drawer.h"
#include "render/blit/shadowless_sprite_drawer.h"
#include "render/blit/tinted_sprite_drawer.h"
#include "render/primitives/render_target.h"

namespace blittest {
namespace {

using Drawer = void (*)(int32_t, int32_t, const RleSprite*, uint32_t);
using Reference = std::function<void(const ReferenceTarget&, int, int, const uint8_t*, uint32_t)>;

// Pairs a real drawer with the reference that must give the same picture. `param` makes a
// parameter from the test's generator, and quarterBlend chooses which kind of random sprite both
// of them get.
struct DrawerCase {
  const char* name;
  Drawer draw;
  Reference reference;
  bool quarterBlend;  // encoding type 2 sprites
  uint32_t (*param)(std::mt19937&);
};

// Covers all 32 bits. The shadowless and raster solid references ignore the parameter, so their
// drawers must give the same picture whatever it is.
uint32_t any_param(std::mt19937& rng) { return static_cast<uint32_t>(rng()); }
// Colour and level (0..31, the invalid levels included).
uint32_t tint_param(std::mt19937& rng) { return static_cast<uint32_t>(rng()) & 0x1fffffu; }

// The shadowless drawers have one function for each pixel format, chosen here; the others have a
// single entry point. References that need the format capture it, so the list has to be built anew
// for each test parameter.
std::vector<DrawerCase> drawer_cases(bool is565) {
  return {
      {"shadowless", is565 ? draw_shadowless_sprite_565 : draw_shadowless_sprite_555,
       [is565](const ReferenceTarget& t, int x, int y, const uint8_t* s, uint32_t) {
         reference_draw_shadowless(t, is565, x, y, s);
       },
       false, any_param},
      {"shadowless quarter blend",
       is565 ? draw_shadowless_quarter_blend_sprite_565 : draw_shadowless_quarter_blend_sprite_555,
       [](const ReferenceTarget& t, int x, int y, const uint8_t* s, uint32_t) {
         reference_draw_shadowless_quarter_blend(t, x, y, s);
       },
       true, any_param},
      {"raster solid", draw_raster_solid_sprite,
       [](const ReferenceTarget& t, int x, int y, const uint8_t* s, uint32_t) {
         reference_draw_raster_solid(t, x, y, s);
       },
       false, any_param},
      {"recoloured", draw_sprite_recoloured,
       [is565](const ReferenceTarget& t, int x, int y, const uint8_t* s, uint32_t p) {
         reference_draw_recoloured(t, is565, false, x, y, s, p);
       },
       false, any_param},
      {"recoloured overlay", draw_sprite_recoloured2,
       [is565](const ReferenceTarget& t, int x, int y, const uint8_t* s, uint32_t p) {
         reference_draw_recoloured(t, is565, true, x, y, s, p);
       },
       false, any_param},
      {"tinted", draw_sprite_tinted,
       [is565](const ReferenceTarget& t, int x, int y, const uint8_t* s, uint32_t p) {
         reference_draw_tinted(t, is565, x, y, s, p);
       },
       false, tint_param},
  };
}

int pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

using RowBAndColourDrawers = BlitTest;

// Draws each sprite twice, once with the real drawer into `drawn` and once with the reference into
// `expected`, from equal starting pictures.
TEST_P(RowBAndColourDrawers, AgreeWithPlainReferencesOnRandomSprites) {
  for (const DrawerCase& d : drawer_cases(is565())) {
    SCOPED_TRACE(d.name);
    // Seeding afresh for each drawer keeps its sprites the same when cases are added, removed or
    // reordered.
    std::mt19937 rng(is565() ? 565 : 555);
    for (int iteration = 0; iteration < 300; ++iteration) {
      SCOPED_TRACE(iteration);
      const std::vector<uint8_t> sprite =
          d.quarterBlend ? random_typed_sprite(rng, 150, 20, 3, 2) : random_sprite(rng, 150, 20, 3);
      FramedTarget drawn(64, 40, static_cast<uint32_t>(iteration));
      // The same seed as `drawn`, because blends read the target and any difference in the
      // background would show up as a mismatch.
      FramedTarget expected(64, 40, static_cast<uint32_t>(iteration));
      const int left = pick(rng, 0, 20), top = pick(rng, 0, 10);
      // Each upper bound starts one past the lower one, so the clip rectangle is never empty.
      const int right = pick(rng, left + 1, 64), bottom = pick(rng, top + 1, 40);
      const bool skipAppended = rng() % 4 == 0;
      drawn.install(left, top, right, bottom);
      // The real drawer learns of the flag through the global target, the reference through its
      // ReferenceTarget; both must get the same value.
      renderTarget.drawFlags = skipAppended ? RT_SKIP_APPENDED : 0;
      // The ranges reach past all four sides of the 64 x 40 target, so sprites come out whole, cut
      // or wholly outside.
      const int x = pick(rng, -40, 90), y = pick(rng, -20, 50);
      const uint32_t param = d.param(rng);
      const ExactBytes exact(sprite);
      d.draw(x, y, exact.sprite(), param);
      const ReferenceTarget ref{&expected.at(0, 0), 64 + 2 * FramedTarget::kGuard, left, top, right, bottom,
                                skipAppended};
      d.reference(ref, x, y, sprite.data(), param);
      // Compares the guard pixels as well, so a stray write just outside the picture fails too.
      ASSERT_EQ(drawn.all(), expected.all()) << "clip " << left << "," << top << "," << right << "," << bottom << " at "
                                             << x << "," << y << " param " << param;
    }
  }
}

// Checks only where pixels are written, not their values, since the references walk well-formed
// sprites only.
TEST_P(RowBAndColourDrawers, MalformedSpritesNeverWriteOutsideTheClip) {
  for (const DrawerCase& d : drawer_cases(is565())) {
    SCOPED_TRACE(d.name);
    std::mt19937 rng(is565() ? 2565 : 2555);
    for (int iteration = 0; iteration < 500; ++iteration) {
      SCOPED_TRACE(iteration);
      std::vector<uint8_t> sprite =
          d.quarterBlend ? random_typed_sprite(rng, 140, 12, 3, 2) : random_sprite(rng, 140, 12, 3);
      mutate(rng, sprite);
      // Must follow mutate, which can change the sizes that the sprite declares.
      extend_to_declared_extent(sprite);
      FramedTarget t(48, 24, static_cast<uint32_t>(iteration));
      const int left = pick(rng, 0, 16), top = pick(rng, 0, 8);
      const int right = pick(rng, left + 1, 48), bottom = pick(rng, top + 1, 24);
      t.install(left, top, right, bottom);
      // Taken before the draw, as the background that pixels outside the clip must still show.
      const std::vector<uint16_t> before = t.all();
      const ExactBytes exact(sprite);
      d.draw(pick(rng, -30, 70), pick(rng, -20, 40), exact.sprite(), d.param(rng));
      for (int y = -FramedTarget::kGuard; y < 24 + FramedTarget::kGuard; ++y) {
        for (int x = -FramedTarget::kGuard; x < 48 + FramedTarget::kGuard; ++x) {
          // Pixels inside the clip may take any value.
          if (x >= left && x < right && y >= top && y < bottom) continue;
          // A row of the copy is 48 + 2 * 8 = 64 pixels, guard included, so pixel (0, 0) is at 8 *
          // 64 + 8 = 520.
          ASSERT_EQ(t.at(x, y), before[static_cast<size_t>((y + 8) * 64 + x + 8)]) << x << "," << y;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RowBAndColourDrawers, ::testing::Bool(), format_name);

}  // namespace
}  // namespace blittest
