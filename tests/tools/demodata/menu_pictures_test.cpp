// The menu archive's pictures, drawn by the game's default sprite drawer with the archive's own
// colour tables, give back their sources: the large screens (fill runs) as well as the small
// pictures with soft edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "demodata/menu_pictures.h"
#include "demodata/sprite_painting.h"
#include "render/blit/default_sprite_drawer.h"
#include "render/blit/reset.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace {

using namespace demodata;

constexpr Rgb kGround{40, 90, 140};

int channel_error(uint16_t a, uint16_t b) {
  const int dr = std::abs((a >> 11) - (b >> 11)), dg = std::abs(((a >> 5) & 63) - ((b >> 5) & 63)) / 2,
            db = std::abs((a & 31) - (b & 31));
  return std::max({dr, dg, db});
}

class MenuPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    set_colour_format_words(0xf800, 0x07e0, 0x001f);
    build_colour_level_tables(1);
  }
  gh2test::ResetState state{reset_blit_state, reset_primitives_state};
};

TEST_F(MenuPictures, EveryPictureDrawnWithTheArchivesColoursGivesBackItsSource) {
  const MenuArchive archive = build_menu_archive();
  const std::vector<uint8_t>& tables = archive.entries.at(0).payload;
  ASSERT_EQ(tables.size(), 2u * kPaletteBanksBytes);
  std::memcpy(paletteBanks, tables.data(), kPaletteBanksBytes);  // the 5-6-5 half

  const uint16_t ground = pixel565(kGround);
  for (const auto& [entry, c] : archive.pictures) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    const std::vector<uint8_t>& sprite = archive.entries.at(entry).payload;
    std::vector<uint16_t> target(static_cast<size_t>(c.width()) * c.height(), ground);
    set_render_target_clip(reinterpret_cast<uint8_t*>(target.data()), 2 * c.width(), c.height(), 0, 0, c.width(),
                           c.height());
    const auto* header = reinterpret_cast<const RleSprite*>(sprite.data());
    draw_default_sprite_565(sprite_hot_x(*header), sprite_hot_y(*header), header, 0);
    for (int y = 0; y < c.height(); ++y) {
      for (int x = 0; x < c.width(); ++x) {
        const Paint& p = c.at(x, y);
        const uint16_t got = target[static_cast<size_t>(y) * c.width() + x];
        if (p.alpha == 0) {
          ASSERT_EQ(got, ground) << "empty pixel at " << x << "," << y;
        } else if (p.alpha == 16) {
          ASSERT_LE(channel_error(got, pixel565(p.colour)), 2) << "opaque pixel at " << x << "," << y;
        } else {
          const Rgb blend = mixed(kGround, p.colour, static_cast<float>(p.alpha) / 16);
          ASSERT_LE(channel_error(got, pixel565(blend)), 3) << "edge pixel at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
