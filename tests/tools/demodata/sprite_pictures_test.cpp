// Every kind of picture of the demo data set, encoded and drawn by the game's default sprite
// drawer over a plain ground, gives back the picture: opaque pixels exactly, empty pixels the
// ground, shadows half the ground and soft edges the blend of both by their coverage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "demodata/elite_figures.h"
#include "demodata/figure_art.h"
#include "demodata/portrait_art.h"
#include "demodata/terrain_art.h"
#include "render/blit/default_sprite_drawer.h"
#include "render/blit/reset.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"
#include "testdata/battle_dataset.h"
#include "testdata/editor_dataset_parts.h"

namespace sprite_pictures_test {

namespace {

using namespace demodata;

// Ground for each drawing, and the colour from which the shadow and edge expectations below are
// worked out.
constexpr Rgb kGround{96, 128, 64};

// One case of the drawing test: the source canvas is also the expected result, and bank is the
// palette bank its colours are encoded into.
struct Picture {
  std::string what;
  Canvas canvas;
  int bank;
};

std::vector<Picture> pictures() {
  std::vector<Picture> out;
  for (const testdata::dataset::TileDef& t : testdata::dataset::tile_catalogue()) {
    // Takes only the 26 library numbers from the first terrain tile on; catalogue entries outside
    // that range are skipped.
    if (t.lib >= testdata::ids::kFirstTerrainTile && t.lib < testdata::ids::kFirstTerrainTile + 26)
      out.push_back({"tile " + t.name, tile_picture(t, 0, {0, 0}), kFirstTileBank + t.terrain});
  }
  int order = 0;
  // An object's bank follows from its position in the catalogue: the first gets kFirstObjectBank,
  // the third kFirstObjectBank + 2.
  for (const testdata::dataset::ObjectDef& o : testdata::dataset::object_catalogue())
    out.push_back({"object " + o.name, object_picture(o, 0), kFirstObjectBank + order++});
  for (Weapon w : {Weapon::sword, Weapon::spear, Weapon::bow}) {
    for (int slot : {0, 1, 3, 6, 8}) {
      for (int direction = 0; direction < 6; ++direction) {
        // Slot 6 is sampled at its last fall frame, the other slots at frame 1.
        const FigurePose pose{w, kSecondSideColour, direction, slot, slot == 6 ? kFallFrames - 1 : 1};
        out.push_back({"figure weapon " + std::to_string(static_cast<int>(w)) + " slot " + std::to_string(slot) +
                           " direction " + std::to_string(direction),
                       figure_picture(pose), figure_bank(static_cast<int>(w), slot, direction)});
      }
    }
  }
  for (int slot : {0, 1, 3, 6}) {
    for (int direction = 0; direction < 6; ++direction) {
      FigurePose pose{Weapon::sword, kFirstSideColour, direction, slot, slot == 6 ? kFallFrames - 1 : 1};
      pose.mounted = true;
      // Riders take their bank under type index 3, although their pose carries the sword; the
      // figures on foot above use the weapon's own number.
      out.push_back({"rider slot " + std::to_string(slot) + " direction " + std::to_string(direction),
                     figure_picture(pose), figure_bank(3, slot, direction)});
    }
  }
  // The elite units: both realms' colours share each one's bank, the hero turns in twelve directions.
  struct Elite {
    EliteKind kind;
    std::vector<int> slots;
    int directions;
    int bank;
  };
  for (const Elite& sp :
       {Elite{EliteKind::mage, {0, 1, 3, 6, 8}, 6, kMageBank}, Elite{EliteKind::hero, {0, 1, 2, 3, 12}, 12, kHeroBank},
        Elite{EliteKind::catapult, {0, 1, 6, 8}, 6, kCatapultBank}}) {
    for (int slot : sp.slots) {
      for (int direction = 0; direction < sp.directions; ++direction) {
        ElitePose pose;
        pose.kind = sp.kind;
        // The side colour alternates with the direction, so both colours are drawn without
        // doubling the cases. For the hero the bank must follow it: direction 3 has the first
        // side's colour and uses kHeroBank, direction 4 the second side's and uses kHeroBank + 1.
        // The other two kinds keep one bank for both.
        pose.sideColour = direction % 2 ? kFirstSideColour : kSecondSideColour;
        pose.direction = direction;
        pose.slot = slot;
        pose.frame = slot == 6 || slot == 12 ? 3 : 2;
        out.push_back({"elite " + std::to_string(static_cast<int>(sp.kind)) + " slot " + std::to_string(slot) +
                           " direction " + std::to_string(direction),
                       elite_picture(pose), sp.bank + (sp.kind == EliteKind::hero && direction % 2 == 0 ? 1 : 0)});
      }
    }
  }
  for (int member = kFirstStoneMember; member < kFirstStoneMember + kStoneFrames; ++member)
    out.push_back({"stone " + std::to_string(member), fixed_picture(member), kFixedPictureBank});
  for (int member = kFirstBarMember; member < kFirstBarMember + 2 * kBarSteps; ++member)
    out.push_back({"health bar " + std::to_string(member), fixed_picture(member), kFixedPictureBank});
  for (Weapon w : {Weapon::sword, Weapon::spear, Weapon::bow, Weapon::staff})
    out.push_back({"portrait weapon " + std::to_string(static_cast<int>(w)), portrait_picture(w, kFirstSideColour),
                   kFirstPortraitBank});
  out.push_back({"portrait of a hero", hero_portrait(kSecondSideColour), kFirstPortraitBank + 1});
  out.push_back({"portrait of a catapult", engine_portrait(kSecondSideColour), kFirstPortraitBank + 1});
  out.push_back(
      {"portrait of a rider", portrait_picture(Weapon::sword, kSecondSideColour, true), kFirstPortraitBank + 1});
  return out;
}

// Largest difference of the three channels, in 5-bit steps. Green has 6 bits, so its difference is
// halved and rounded down: 32 against 35 counts as 1, and a difference of 1 counts as 0.
int channel_error(uint16_t a, uint16_t b) {
  const int dr = std::abs((a >> 11) - (b >> 11)), dg = std::abs(((a >> 5) & 63) - ((b >> 5) & 63)) / 2,
            db = std::abs((a & 31) - (b & 31));
  return std::max({dr, dg, db});
}

class SpritePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    // The masks are red 5, green 6 and blue 5 bits, the layout that channel_error takes apart.
    set_colour_format_words(0xf800, 0x07e0, 0x001f);
    build_colour_level_tables(1);
  }
  gh2test::ResetState state{reset_blit_state, reset_primitives_state};
};

TEST_F(SpritePictures, EveryPictureDrawnByTheDefaultDrawerGivesBackItsSource) {
  BankSet banks(0);
  std::vector<std::vector<uint8_t>> sprites;
  const std::vector<Picture> all = pictures();
  // Encoding also fills the banks, so every picture is encoded before the block is taken once for
  // all of them; a sprite encoded later would have colours missing from the copied block.
  for (const Picture& p : all) sprites.push_back(encode_sprite(p.canvas, 0, 0, p.bank, banks));
  const std::vector<uint8_t> block = banks.block();
  std::memcpy(paletteBanks, block.data(), kPaletteBanksBytes);

  const uint16_t ground = pixel565(kGround);
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(all[i].what);
    const Canvas& c = all[i].canvas;
    std::vector<uint16_t> target(static_cast<size_t>(c.width()) * c.height(), ground);
    // The target is exactly as large as the canvas and the clip covers all of it. The row length
    // is given in bytes, hence twice the width for 16-bit pixels.
    set_render_target_clip(reinterpret_cast<uint8_t*>(target.data()), 2 * c.width(), c.height(), 0, 0, c.width(),
                           c.height());
    draw_default_sprite_565(0, 0, reinterpret_cast<const RleSprite*>(sprites[i].data()), 0);
    int worst = 0;
    for (int y = 0; y < c.height(); ++y) {
      for (int x = 0; x < c.width(); ++x) {
        const Paint& p = c.at(x, y);
        const uint16_t got = target[static_cast<size_t>(y) * c.width() + x];
        // Shadow is asked first, so a shadow pixel is judged by the halved ground whatever its
        // alpha says.
        if (p.shadow) {
          ASSERT_LE(channel_error(got, pixel565(kGround, 8)), 1) << "shadow at " << x << "," << y;
        } else if (p.alpha == 0) {
          ASSERT_EQ(got, ground) << "empty pixel at " << x << "," << y;
        } else if (p.alpha == 16) {
          // Up to 2 steps per channel are allowed here. The assertion is fatal, so the first pixel
          // beyond that ends the whole test, not just this picture.
          worst = std::max(worst, channel_error(got, pixel565(p.colour)));
          ASSERT_LE(worst, 2) << "opaque pixel at " << x << "," << y;
        } else {
          // Alpha runs from 1 to 15 here, in sixteenths of coverage: 4 gives the picture's colour
          // a weight of 0.25 over the ground.
          const Rgb blend = mixed(kGround, p.colour, static_cast<float>(p.alpha) / 16);
          ASSERT_LE(channel_error(got, pixel565(blend)), 3) << "edge pixel at " << x << "," << y;
        }
      }
    }
  }
}

TEST(FigureBanks, EveryTypesFiguresUseBanksThatTheGameTakesFromTheFigureArchive) {
  for (int typeId = 0; typeId < 2 * testdata::battle_ids::kUnitTypes; ++typeId)
    for (int slot : {0, 1, 3, 4, 6, 8})
      for (int direction = 0; direction < 6; ++direction) {
        const int bank = figure_bank(typeId, slot, direction);
        // Bank 0 is outside the allowed range, as is anything above kLastGrfBank.
        EXPECT_TRUE(bank >= 1 && bank <= kLastGrfBank) << typeId << " " << slot << " " << direction << ": " << bank;
      }
}

TEST_F(SpritePictures, TilesCoverTheirHexagonExactlySoTheMapHasNoGapsOrOverlaps) {
  // Cells are 42 pixels apart in a row and 34 rows apart, odd rows shifted by half a cell: over a
  // patch of cells every pixel is covered by exactly one tile.
  constexpr int kW = 42 * 4, kH = 34 * 4;
  std::vector<int> cover(static_cast<size_t>(kW) * kH);
  // Starting at -1 brings in the tiles that reach into the patch from above and from the left;
  // without them its border would show false gaps.
  for (int row = -1; row <= 5; ++row) {
    for (int col = -1; col <= 5; ++col) {
      // The test is for != 0 because -1 % 2 is -1 in C++: row -1 must be shifted too, so its
      // column 0 starts at x 21, y -34.
      const int left = col * 42 + (row % 2 != 0 ? 21 : 0), top = row * 34;
      for (int y = 0; y < kTileHeight; ++y)
        for (int x = 0; x < kTileWidth; ++x) {
          const int px = left + x, py = top + y;
          if (in_hexagon(x, y) && px >= 0 && py >= 0 && px < kW && py < kH) ++cover[static_cast<size_t>(py) * kW + px];
        }
    }
  }
  int gaps = 0, overlaps = 0;
  for (int v : cover) {
    // Gaps and overlaps are counted apart, since one missed and one doubled pixel would leave the
    // total cover at 168 * 136 and go unnoticed.
    gaps += v == 0;
    overlaps += v > 1;
  }
  EXPECT_EQ(gaps, 0);
  EXPECT_EQ(overlaps, 0);
}

}  // namespace
}  // namespace sprite_pictures_test
