// The map view's preview of the current tool under the mouse. The ground is black here (the cells'
// tile has no sprite), so every coloured pixel comes from the preview.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "editor/copied_cell.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_options.h"
#include "editor/map_view_render.h"
#include "editor/user_library.h"
#include "map_view_fixture.h"
#include "testdata/sprite_encoder.h"

namespace {

using Points = std::set<std::pair<int, int>>;

// Gives every cell of the 100 by 100 area an element without sprites and sets the mouse on one
// known cell. Each expected point in the tests starts from that cell's origin, (84, 34): row 1 is
// odd and so begins at 0, and column 2 is 84 pixels in.
class MapViewPreview : public MapViewTest {
 protected:
  MapViewPreview() {
    add_tile({sprite(1, 1, kGrey)});  // element 0: the base sprite, also the select brush
    const int32_t blank = add_tile({});
    for (int r = 0; r < 100; ++r)
      for (int c = 0; c < 100; ++c) cell(c, r).tile = static_cast<int16_t>(blank);
    mouse(100, 50);  // the cell whose origin is (84, 34)
  }
  static void mouse(int32_t x, int32_t y) {
    editorFrame.viewMouseX = x;
    editorFrame.viewMouseY = y;
  }
  // Collects every pixel that is not black. Comparing the whole set also catches pixels drawn
  // where none belong, but it works only while the ground stays black.
  Points lit() const {
    Points p;
    for (int y = 0; y < editorFrame.viewBufferHeight; ++y)
      for (int x = 0; x < editorFrame.viewBufferWidth; ++x)
        if (pixel(x, y) != 0) p.insert({x, y});
    return p;
  }
};

// A brush of 2 covers the offsets 0 and 1, a brush of 4 the offsets -1 to 2, in both directions.
// The mouse cell's row is odd, so the even rows next to it stand 21 pixels further right: for size
// 2 the second row begins at 84 + 21 = 105.
TEST_F(MapViewPreview, TheTileBrushCoversRowsAroundTheMouseCellWithOddRowsShifted) {
  editorFrame.currentTileElement = add_tile({sprite(1, 1, kRed)});
  struct Case {
    int32_t brush;
    Points points;
  };
  const Case cases[] = {
      {1, {{84, 34}}},
      {2, {{84, 34}, {126, 34}, {105, 68}, {147, 68}}},
      // rows -1 .. +2: offsets -1 and +1 move 21 pixels right
      {4,
       {{63, 0},
        {105, 0},
        {147, 0},
        {189, 0},
        {42, 34},
        {84, 34},
        {126, 34},
        {168, 34},
        {63, 68},
        {105, 68},
        {147, 68},
        {189, 68},
        {42, 102},
        {84, 102},
        {126, 102},
        {168, 102}}},
  };
  for (const Case& c : cases) {
    editorFrame.brushSize = c.brush;
    draw_map_view();
    EXPECT_EQ(lit(), c.points) << c.brush;
  }
  mouse(-60, 50);
  draw_map_view();
  EXPECT_TRUE(lit().empty()) << "outside the map";
}

// The second piece has the x offset -3 and therefore appears 3 pixels right of the origin, at 87.
// With a brush of 3 a tile without an appended piece would cover several cells; the chained one is
// drawn once at the mouse cell. The transition tool shows nothing for a single tile, nor while a
// stroke is active.
TEST_F(MapViewPreview, TileToolsDrawAMultiCellTileOnceAndTheTransitionToolOnlyThat) {
  const int32_t single = add_tile({sprite(1, 1, kRed)});
  const int32_t chained = add_tile({keep(testdata::chain_sprites({solid(1, 1, kRed), solid(1, 1, kBlue, -3, 0)}))});
  struct Case {
    int32_t mode, element, stroke;
    Points points;
  };
  const Case cases[] = {
      {kEditTiles, chained, 0, {{84, 34}, {87, 34}}},  // the appended piece too
      {kEditTransitions, chained, 0, {{84, 34}, {87, 34}}},
      {kEditTransitions, chained, 1, {}},
      {kEditTransitions, single, 0, {}},
  };
  editorFrame.brushSize = 3;
  for (const Case& c : cases) {
    editorFrame.editMode = c.mode;
    editorFrame.currentTileElement = c.element;
    editorFrame.strokeActive = c.stroke;
    draw_map_view();
    EXPECT_EQ(lit(), c.points) << c.mode << " " << c.element << " " << c.stroke;
  }
}

// Draw mode 0 selects. The preview is then element 0 at the mouse cell, whichever of the three
// tools is set.
TEST_F(MapViewPreview, SelectModeShowsTheBaseSpriteFadedWhateverTheTool) {
  editorFrame.drawMode = 0;
  editorFrame.brushSize = 1;
  for (int32_t mode : {kEditTiles, kEditObjects, kEditUnits}) {
    editorFrame.editMode = mode;
    draw_map_view();
    EXPECT_EQ(lit(), Points({{84, 34}})) << mode;
    EXPECT_EQ(pixel(84, 34), faded(kGrey));
  }
}

// Only kind 0 follows the mouse pixel by pixel; kinds 1 and 2 snap to the cell. For kind 2 the hot
// spot is (84 + 4, 34 + 6) = (88, 40), so the 2 by 2 sprite with offset (1, 1) begins at (87, 39),
// and part 1 stands at (98, 40). Part 2 is -1 and draws nothing. Kind 3 has no preview.
TEST_F(MapViewPreview, ObjectsPreviewByTheirPlacementKind) {
  editorFrame.editMode = kEditObjects;
  editorFrame.currentObjectGraphic = add_object(500, {solid(2, 2, kRed, 1, 1)});
  add_object(501, {solid(1, 1, kBlue)});
  ObjectType& t = type(500);
  t.partDx[0][0] = 4;
  t.partDy[0][0] = 6;
  t.partCount = 3;
  t.partIds[0][1] = 501;
  t.partDx[0][1] = 10;
  t.partIds[0][2] = -1;
  struct Case {
    uint8_t kind;
    Points points;
  };
  const Case cases[] = {
      {0, {{99, 49}, {100, 49}, {99, 50}, {100, 50}}},  // centred on the raw mouse
      // p = mouse - (4, 6) -> origin (84, 34); q = p - (1, 1) + (1, 1) + (4, 6) = (88, 40) -> (84, 34)
      {1, {{87, 39}, {88, 39}, {87, 40}, {88, 40}}},
      // the cell origin + (4, 6), and part 1 ten pixels right of it
      {2, {{87, 39}, {88, 39}, {87, 40}, {88, 40}, {98, 40}}},
      {3, {}},
  };
  for (const Case& c : cases) {
    t.placementKind = c.kind;
    draw_map_view();
    EXPECT_EQ(lit(), c.points) << int{c.kind};
  }
}

// A figure stands 21 right of and 8 below its cell's origin, here (105, 42). An odd row offset
// takes 21 pixels off again, so the figure at (1, 1) is at 105 + 42 - 21 = 126. The third figure
// is marked 255 and left out.
TEST_F(MapViewPreview, TheUnitToolShowsTheTemplateTroopUnlessTheGraphicsAreMissing) {
  editorFrame.editMode = kEditUnits;
  const RleSprite* red = sprite(1, 1, kRed);
  editorFrame.troopTemplateType = add_unit_type({{red}, {red}, {red}});
  Troop& troop = editorFrame.troopTemplate;
  troop.figureCount = 3;
  const int offsets[3][2] = {{0, 0}, {1, 1}, {0, 2}};
  for (int j = 0; j < 3; ++j) {
    troop.figureList[j] = static_cast<uint16_t>(j);
    editorFrame.troopTemplateFigures[j].col = static_cast<int16_t>(offsets[j][0]);
    editorFrame.troopTemplateFigures[j].row = static_cast<int16_t>(offsets[j][1]);
  }
  editorFrame.troopTemplateFigures[2].classLetter = 255;
  draw_map_view();
  EXPECT_EQ(lit(), Points({{105, 42}, {126, 76}}));
  noGraphicsArchive = 1;
  draw_map_view();
  EXPECT_TRUE(lit().empty());
}

TEST_F(MapViewPreview, PastePreviewsShowEachCapturedCellFadedWithoutAppendedPieces) {
  // The green piece would light (89, 34). It is missing from the expected points because paste
  // previews skip appended pieces.
  const int32_t red = add_tile({keep(testdata::chain_sprites({solid(1, 1, kRed), solid(1, 1, kGreen, -5, 0)}))}, 60);
  const int32_t blue = add_tile({sprite(1, 1, kBlue)}, 61);
  CopiedCell a{}, b{}, unloaded{};
  a.piece = b.piece = unloaded.piece = -1;
  b.dx = 1;
  b.dy = 1;
  b.groupId = 3;
  b.groupOffsetX = 2;
  b.groupOffsetY = 2;
  unloaded.dx = 2;
  // Cell b is one column and one row on: 42 right, 21 back for the odd row offset, and then its
  // group offset of (2, 2).
  const Points expected{{84, 34}, {84 + 42 - 21 + 2, 34 + 34 + 2}};

  // The copy buffer holds tile element indices, as add_tile returns them.
  editorFrame.editMode = kEditCopyBuffer;
  a.tile = static_cast<int16_t>(red);
  b.tile = static_cast<int16_t>(blue);
  copyBuffer = {a, b};
  copyBufferCount = 2;
  draw_map_view();
  EXPECT_EQ(lit(), expected);
  EXPECT_EQ(pixel(84, 34), faded(kRed));

  // The library holds the numbers 60 and 61 that were given to add_tile instead, and they must
  // lead to the same picture. No tile was added under 62, so that cell shows nothing.
  editorFrame.editMode = kEditUserLibrary;
  a.tile = 60;
  b.tile = 61;
  unloaded.tile = 62;
  UserLibrary library;
  // Library cells are kept as raw bytes, and an item gives the start and length of its cells in
  // bytes, hence the copies and the sizeof arithmetic.
  library.cellData.resize(3 * sizeof(CopiedCell));
  std::memcpy(library.cellData.data(), &a, sizeof a);
  std::memcpy(library.cellData.data() + sizeof a, &b, sizeof b);
  std::memcpy(library.cellData.data() + 2 * sizeof a, &unloaded, sizeof unloaded);
  library.items = {{0, 3 * static_cast<int32_t>(sizeof(CopiedCell))}};
  library.itemCount = 1;
  editorFrame.activeUserLibrary = &library;
  editorFrame.userLibraryCount = 1;
  draw_map_view();
  EXPECT_EQ(lit(), expected);
  // The active library pointer stays set; a count of 0 alone must end the preview.
  editorFrame.userLibraryCount = 0;
  draw_map_view();
  EXPECT_TRUE(lit().empty());
}

}  // namespace
