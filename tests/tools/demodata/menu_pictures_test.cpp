// The menu archive's pictures, drawn by the game's sprite drawers with the archive's own colour
// tables, give back their sources: the large screens (fill runs) as well as the small pictures with
// soft edges; the frame pieces do so over any colour tables once the frame box's colours lie over them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "demodata/menu_pictures.h"
#include "demodata/sprite_painting.h"
#include "render/blit/default_sprite_drawer.h"
#include "render/blit/quarter_blend_sprite_drawer.h"
#include "render/blit/reset.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"
#include "ui/screen/frame_sprites.h"

namespace {

using namespace demodata;

constexpr Rgb kGround{40, 90, 140};

int channel_error(uint16_t a, uint16_t b) {
  const int dr = std::abs((a >> 11) - (b >> 11)), dg = std::abs(((a >> 5) & 63) - ((b >> 5) & 63)) / 2,
            db = std::abs((a & 31) - (b & 31));
  return std::max({dr, dg, db});
}

// Styles 0..7 of the frame box: entries 300..376 but for the list parts 327..331 between them.
constexpr int kFirstFramePiece = 300, kLastFramePiece = 376, kFirstListPart = 327, kLastListPart = 331;
constexpr bool is_frame_piece(int entry) {
  return entry >= kFirstFramePiece && entry <= kLastFramePiece && (entry < kFirstListPart || entry > kLastListPart);
}

class MenuPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    set_colour_format_words(0xf800, 0x07e0, 0x001f);
    build_colour_level_tables(1);
  }
  // Draws a picture of the archive over kGround and compares it with its source.
  static void expect_source_drawn(const MenuArchive& archive, int entry, const Canvas& c) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    const uint16_t ground = pixel565(kGround);
    const std::vector<uint8_t>& sprite = archive.entries.at(entry).payload;
    std::vector<uint16_t> target(static_cast<size_t>(c.width()) * c.height(), ground);
    set_render_target_clip(reinterpret_cast<uint8_t*>(target.data()), 2 * c.width(), c.height(), 0, 0, c.width(),
                           c.height());
    const auto* header = reinterpret_cast<const RleSprite*>(sprite.data());
    if (sprite_encoding_type(*header) == 2) {
      draw_quarter_blend_sprite_565(sprite_hot_x(*header), sprite_hot_y(*header), header, 0);
    } else {
      draw_default_sprite_565(sprite_hot_x(*header), sprite_hot_y(*header), header, 0);
    }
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
  gh2test::ResetState state{reset_blit_state, reset_primitives_state};
};

TEST_F(MenuPictures, EveryPictureDrawnWithTheArchivesColoursGivesBackItsSource) {
  const MenuArchive archive = build_menu_archive();
  const std::vector<uint8_t>& tables = archive.entries.at(0).payload;
  ASSERT_EQ(tables.size(), 2u * kPaletteBanksBytes);
  std::memcpy(paletteBanks, tables.data(), kPaletteBanksBytes);  // the 5-6-5 half
  for (const auto& [entry, c] : archive.pictures) expect_source_drawn(archive, entry, c);
}

// The battle and the deployment draw their frame boxes over the battle's colour tables: the pieces
// take every colour from the stretch the frame box lays over them.
TEST_F(MenuPictures, FramePiecesLookAlikeOverForeignColourTablesWithTheFrameColoursLaidOver) {
  const MenuArchive archive = build_menu_archive();
  const std::vector<uint8_t>& tables = archive.entries.at(0).payload;
  ASSERT_EQ(tables.size(), 2u * kPaletteBanksBytes);
  const uint16_t foreign = pixel565({30, 40, 220});
  std::fill(paletteBanks, paletteBanks + kPaletteBanksBytes / 2, foreign);
  uint8_t* banks = reinterpret_cast<uint8_t*>(paletteBanks);
  std::memcpy(banks + kFrameColourSliceBankOffset, tables.data() + kFrameColourSliceBankOffset, kFrameColourSliceBytes);
  std::memcpy(banks + kFrameColourPairBankOffset, tables.data() + kFrameColourPairBankOffset, kFrameColourPairBytes);
  int pieces = 0;
  for (const auto& [entry, c] : archive.pictures) {
    if (!is_frame_piece(entry)) continue;
    expect_source_drawn(archive, entry, c);
    ++pieces;
  }
  EXPECT_EQ(pieces, 8 * kFramePieces);
}

}  // namespace
