/*
 * Pins down how a drawer is chosen: the slot computed from the render flags and type byte, the
 * contents of every row of the table, and the lookup that combines the two. Drawers are compared
 * by address and never called. The last test covers the defaults of the two shared call words.
 */
#include "render/blit/sprite_draw_table.h"

#include <gtest/gtest.h>

#include "render/blit/default_sprite_drawer.h"
#include "render/blit/level_sprite_drawer.h"
#include "render/blit/palette_sprite_drawer.h"
#include "render/blit/quarter_blend_sprite_drawer.h"
#include "render/blit/raster_quarter_blend_drawer.h"
#include "render/blit/raster_solid_sprite_drawer.h"
#include "render/blit/raster_sprite_drawer.h"
#include "render/blit/shadow_layer_sprite_drawer.h"
#include "render/blit/shadowless_quarter_blend_drawer.h"
#include "render/blit/shadowless_sprite_drawer.h"
#include "render/primitives/pixel_format.h"

namespace {

// The slot is twice the top two bits of the type byte, plus 1 for 565 and 8 for the second raster
// half. For 0xbf with both flags that is 2 * 2 + 1 + 8 = 13. The low six bits of the type and the
// MMX and 3DNow flags have no influence, as 0x1f, 0x7f and 0xbf show.
TEST(SpriteDrawTable, SlotFollowsTypeFormatAndRasterHalf) {
  struct Case {
    uint32_t flags;
    uint8_t typeByte;
    int slot;
  } cases[] = {
      {0, 0x00, 0},
      {RF_565, 0x1f, 1},
      {0, 0x40, 2},
      {RF_565 | RF_MMX, 0x7f, 3},
      {0, 0x80, 4},
      {RF_565, 0x85, 5},
      {0, 0xc0, 6},
      {RF_SECOND_HALF, 0x00, 8},
      {RF_565 | RF_SECOND_HALF | RF_3DNOW, 0xbf, 13},
      {RF_565 | RF_SECOND_HALF, 0xc0, 15},
  };
  for (const auto& c : cases) EXPECT_EQ(sprite_draw_slot(c.flags, c.typeByte), c.slot) << c.flags << " " << +c.typeByte;
}

TEST(SpriteDrawTable, RowAHoldsTheDefaultDrawersAndTypeThreeDrawsNothing) {
  EXPECT_EQ(spriteDrawTable[SDT_ROW_DEFAULT + 0], &draw_default_sprite_555);
  EXPECT_EQ(spriteDrawTable[SDT_ROW_DEFAULT + 1], &draw_default_sprite_565);
  for (int row : {SDT_ROW_DEFAULT, SDT_ROW_SHADOWLESS, SDT_ROW_SHADOW_LAYER, SDT_ROW_LEVEL}) {
    // Type 3 gives slots 6 and 7 in the first half and 14 and 15 in the second.
    for (int slot : {6, 7, 14, 15}) EXPECT_EQ(spriteDrawTable[row + slot], &draw_no_sprite);
  }
  RleSprite sprite{};
  sprite.type = 0x00;
  // The lookup takes no format argument, so the shared flags must be stored before it; type 0 with
  // 565 then gives slot 1.
  renderFlags.store(RF_565);
  EXPECT_EQ(sprite_drawer(SDT_ROW_DEFAULT, sprite), &draw_default_sprite_565);
  reset_colour_format_words();
}

// The whole table, row by row and slot by slot.
TEST(SpriteDrawTable, EveryEntryIsItsRowsDrawer) {
  const SpriteDrawer none = &draw_no_sprite;
  const SpriteDrawer rasterSolid = &draw_raster_solid_sprite;
  const SpriteDrawer rasterBlend555 = &draw_raster_quarter_blend_sprite_555;
  const SpriteDrawer rasterBlend565 = &draw_raster_quarter_blend_sprite_565;
  const SpriteDrawer palette555 = &draw_palette_sprite_555;
  const SpriteDrawer palette565 = &draw_palette_sprite_565;
  // The slots are listed in index order, as 555 and 565 pairs for types 0 to 3 and then the same
  // again for the second half. A new drawer or a moved slot has to be entered here as well as in
  // the table.
  struct Row {
    const char* name;
    int base;
    SpriteDrawer slots[kSpriteDrawSlots];
  } rows[] = {
      {"A",
       SDT_ROW_DEFAULT,
       {&draw_default_sprite_555, &draw_default_sprite_565, palette555, palette565, &draw_quarter_blend_sprite_555,
        &draw_quarter_blend_sprite_565, none, none, &draw_raster_sprite_555, &draw_raster_sprite_565, palette555,
        palette565, rasterBlend555, rasterBlend565, none, none}},
      {"B",
       SDT_ROW_SHADOWLESS,
       {&draw_shadowless_sprite_555, &draw_shadowless_sprite_565, palette555, palette565,
        &draw_shadowless_quarter_blend_sprite_555, &draw_shadowless_quarter_blend_sprite_565, none, none, rasterSolid,
        rasterSolid, palette555, palette565, &draw_shadowless_quarter_blend_sprite_555,
        &draw_shadowless_quarter_blend_sprite_565, none, none}},
      {"C",
       SDT_ROW_SHADOW_LAYER,
       {&draw_shadow_layer_sprite, &draw_shadow_layer_sprite, palette555, palette565,
        &draw_shadow_layer_quarter_blend_sprite_555, &draw_shadow_layer_quarter_blend_sprite_565, none, none,
        rasterSolid, rasterSolid, palette555, palette565, rasterBlend555, rasterBlend565, none, none}},
      {"D",
       SDT_ROW_LEVEL,
       {&draw_level_sprite, &draw_level_sprite, palette555, palette565, &draw_level_quarter_blend_sprite,
        &draw_level_quarter_blend_sprite, none, none, rasterSolid, rasterSolid, palette555, palette565, rasterBlend555,
        rasterBlend565, none, none}},
  };
  for (const Row& r : rows) {
    for (int slot = 0; slot < kSpriteDrawSlots; ++slot) {
      // The table is flat: a row constant is the index of the row's first slot.
      EXPECT_EQ(spriteDrawTable[r.base + slot], r.slots[slot]) << "row " << r.name << " slot " << slot;
    }
  }
}

TEST(SpriteDrawTable, CallWordsStartAtTheirDefaults) {
  // Values other than the defaults go in first, so a reset that did nothing would fail.
  spriteParam = 3;
  spriteParam2 = 4;
  reset_sprite_call_words();
  EXPECT_EQ(spriteParam, 31u);
  EXPECT_EQ(spriteParam2, 8u);
}

}  // namespace
