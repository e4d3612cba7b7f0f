// A test of the editor's pictures with hand-made game data: solid one-colour sprites (each colour a
// bank of its own, so a pixel tells which sprite drew it; drawn faded over black they show faded()), tile elements,
// object graphics in an in-memory "art_grf" archive, object types and unit types with their figure views, over a 5-5-5
// render setup. The view starts 256 x 256 with map cell (0, 0) in its top-left corner and the mouse outside the map, so
// that no tool preview is drawn.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "editor/editor_document.h"
#include "editor/object_types.h"
#include "editor/unit_views.h"
#include "render/blit/rle_sprite.h"
#include "support/testsupport.h"

class MapViewTest : public ::testing::Test {
 protected:
  MapViewTest();
  ~MapViewTest() override;

  // The bytes of a solid w x h sprite in `colour`.
  std::vector<uint8_t> solid(int w, int h, uint16_t colour, int hotX = 0, int hotY = 0);
  const RleSprite* keep(const std::vector<uint8_t>& bytes);
  const RleSprite* sprite(int w, int h, uint16_t colour, int hotX = 0, int hotY = 0) {
    return keep(solid(w, h, colour, hotX, hotY));
  }

  // A tile element with these frames under a tile library number (0: none); its index.
  int32_t add_tile(const std::vector<const RleSprite*>& frames, int32_t lib = 0, uint8_t pieceFlags = 0);
  // A graphic of the in-memory "art_grf" archive; its number.
  int32_t add_art(const std::vector<uint8_t>& sprite);
  // An object graphic under library number `lib` whose frames are these sprites in the art archive,
  // and its object type of class `objectClass` with one part (itself); its graphic index.
  int32_t add_object(int32_t lib, const std::vector<std::vector<uint8_t>>& frames, uint8_t objectClass = 0);
  ObjectType& type(int32_t lib) { return objectTypes[static_cast<size_t>(lib)]; }
  // A unit type whose figures show these views (one sprite per facing); its index.
  int32_t add_unit_type(const std::vector<std::vector<const RleSprite*>>& figureSprites);
  // Places a troop of unit type `t` anchored on a cell with its first figures at these cell offsets.
  void place_troop(int32_t t, int32_t col, int32_t row, const std::vector<std::pair<int, int>>& offsets);

  // The view's size; the first visible cell stays (firstCol, firstRow).
  void view(int32_t width, int32_t height, int32_t firstCol = 0, int32_t firstRow = 0);
  EditorCell& cell(int32_t col, int32_t row) { return editorDoc.cell(col, row); }
  uint16_t pixel(int32_t x, int32_t y) const;
  int count_pixels(uint16_t colour) const;
  // Pixel of the last dialog preview.
  uint16_t preview_pixel(int32_t x, int32_t y) const;
  int count_preview_pixels(uint16_t colour) const;

 private:
  void point_art_archive();

  gh2test::ResetState state_;
  std::deque<std::vector<uint8_t>> kept_;
  std::vector<uint8_t> artKey_, artData_;
  std::deque<UnitView> views_;
  int nextBank_ = 1;
};

// How a faded (row D) sprite of a solid colour shows over black.
constexpr uint16_t faded(uint16_t colour) { return static_cast<uint16_t>((colour >> 1) & 0x3DEF); }
constexpr int kSliceColours = 128;

// Colours of the tests (5-5-5).
constexpr uint16_t kRed = 0x7C00, kGreen = 0x03E0, kBlue = 0x001F, kWhite = 0x7FFF, kYellow = 0x7FE0, kCyan = 0x03FF,
                   kGrey = 0x4210, kOrange = 0x7E00;
