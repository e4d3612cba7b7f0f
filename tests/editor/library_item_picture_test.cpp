// A user library's item pictures and deleting its current item, over hand-made tiles and objects.
#include "editor/library_item_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/copied_cell.h"
#include "editor/editor_options.h"
#include "editor/hooks.h"
#include "editor/user_library.h"
#include "map_view_fixture.h"
#include "render/primitives/render_target.h"
#include "testdata/sprite_encoder.h"

namespace {

// The fixture loads sprites under these four numbers. The tests use tile 999 and object 601 as
// numbers with nothing loaded.
constexpr int16_t kTileLib = 20;
constexpr int16_t kOverlayLib = 21;
constexpr int16_t kChainLib = 22;
constexpr int16_t kObjectLib = 600;

CopiedCell library_cell(int16_t dx, int16_t dy, uint8_t parity = 0, int16_t tile = kTileLib) {
  CopiedCell cell;
  // Cells are copied into a library as raw bytes, so the whole struct is cleared, padding
  // included. It also leaves the overlay and object counts and the group fields at 0 until a test
  // sets them.
  std::memset(&cell, 0, sizeof cell);
  cell.dx = dx;
  cell.dy = dy;
  cell.tile = tile;
  cell.piece = -1;
  cell.parity = parity;
  return cell;
}

// Items back to back, one per list of cells.
UserLibrary library_of(const std::vector<std::vector<CopiedCell>>& items) {
  UserLibrary library;
  for (const std::vector<CopiedCell>& cells : items) {
    // Taken before the block grows, so the item starts where the previous one ended.
    const auto offset = static_cast<int32_t>(library.cellData.size());
    const auto length = static_cast<int32_t>(cells.size() * sizeof(CopiedCell));
    library.cellData.resize(library.cellData.size() + static_cast<size_t>(length));
    // An item without cells is allowed. Its vector's data() may be null, which memcpy must not be
    // given even for zero bytes.
    if (length > 0) std::memcpy(library.cellData.data() + offset, cells.data(), static_cast<size_t>(length));
    library.items.push_back({offset, length});
  }
  // The count and both sizes repeat what the two vectors already say. They agree here, and the
  // tests of damaged libraries break one of them at a time.
  library.itemCount = static_cast<int32_t>(library.items.size());
  library.itemTableSize = library.itemCount * kUserLibraryEntryBytes;
  library.cellDataSize = static_cast<int32_t>(library.cellData.size());
  return library;
}

// A red 2 x 2 tile, a green 2 x 2 overlay with its hot spot at (4, 1), a tile whose appended blue
// sprite stands 10 pixels to its right, and a white 2 x 2 object.
class LibraryPictureTest : public MapViewTest {
 protected:
  // The sprites differ in colour, so counting one colour tells whether that sprite was drawn.
  // Blue's hot spot of -10 puts it to the right because a hot spot is subtracted from the drawing
  // position.
  LibraryPictureTest() {
    add_tile({sprite(2, 2, kRed)}, kTileLib);
    add_tile({sprite(2, 2, kGreen, 4, 1)}, kOverlayLib);
    add_tile({keep(testdata::chain_sprites({solid(2, 2, kRed), solid(2, 2, kBlue, -10, 0)}))}, kChainLib);
    add_object(kObjectLib, {solid(2, 2, kWhite)});
  }

  // Successive calls within a test reuse the same picture, so each call has to replace the size
  // and pixels left by the one before.
  void compose(const UserLibrary& library, int32_t item = 0) { compose_library_item_picture(picture, library, item); }
  // Pixels are stored row by row. Outside the picture the answer is 0xFFFF, so a picture of
  // unexpected size does not make a test read beyond the pixels.
  uint16_t at(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return 0xFFFF;
    return picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)];
  }
  // Searches the whole picture. For the 2 x 2 sprites a count of 4 means drawn once, neither
  // clipped nor covered.
  int count(uint16_t colour) const {
    return static_cast<int>(std::count(picture.pixels.begin(), picture.pixels.end(), colour));
  }

  PalettePicture picture;
};

TEST_F(LibraryPictureTest, ThePictureIsTheCellsBoxRaisedToMultiplesOfFour) {
  struct Case {
    const char* name;
    std::vector<CopiedCell> cells;
    int32_t width, height;
  };
  // A cell is 42 x 42, columns are 42 apart, rows 34, and odd rows lie 21 to the right. Each side
  // n becomes n + 4 - n % 4. Two rows give 42 + 21 = 63 by 42 + 34 = 76, hence 64 x 80; 76 is
  // already a multiple of four and still gains four. Cells (0, 0) and (1, 2) give 84 x 110, hence
  // 88 x 112.
  const Case cases[] = {
      {"one cell", {library_cell(0, 0)}, 44, 44},
      {"three cells in a row (126 x 42)", {library_cell(-1, 0), library_cell(0, 0), library_cell(1, 0)}, 128, 44},
      {"an odd row lies half a cell right", {library_cell(0, 0), library_cell(0, 1)}, 64, 80},
      {"an odd row above", {library_cell(0, -1), library_cell(1, 0)}, 64, 80},
      {"already a multiple of four gains four", {library_cell(0, 0), library_cell(1, 2)}, 88, 112},
      {"unknown tiles still count", {library_cell(0, 0, 0, 999), library_cell(2, 0)}, 128, 44},
  };
  for (const Case& c : cases) {
    compose(library_of({c.cells}));
    EXPECT_EQ(picture.width, c.width) << c.name;
    EXPECT_EQ(picture.height, c.height) << c.name;
  }
}

TEST_F(LibraryPictureTest, AnObjectKeepsItsOffsetFromItsTileOnEitherRowParity) {
  struct Case {
    const char* name;
    uint8_t parity;
    int32_t tileX;
  };
  // The cell is at dy 0 in all three cases, so only parity decides. With value 2 the tile stands
  // at x 0; with 0 or with 1 alone it stands half a cell in, at 21.
  const Case cases[] = {{"from an even row", 0, 21}, {"from an odd row", 2, 0}, {"odd centre, even row", 1, 21}};
  for (const Case& c : cases) {
    CopiedCell cell = library_cell(0, 0, c.parity);
    cell.objectCount = 1;
    cell.objects[0] = kObjectLib;
    cell.objectX[0] = 5;
    cell.objectY[0] = 10;
    compose(library_of({{cell}}));
    EXPECT_EQ(at(c.tileX, 42), kRed) << c.name;
    // The red tile is 2 pixels wide, so the third column must still be background.
    EXPECT_EQ(at(c.tileX + 2, 42), 0) << c.name;
    // The object's x counts from the tile's left edge, shifted or not: 21 + 5 = 26 on an even row,
    // 0 + 5 = 5 on an odd one. Its y counts from the top of the picture.
    EXPECT_EQ(at(c.tileX + 5, 10), kWhite) << c.name;
    EXPECT_EQ(count(kWhite), 4) << c.name;
  }
}

TEST_F(LibraryPictureTest, AGroupOffsetMovesTheTileButNotItsOverlaysOrObjects) {
  CopiedCell cell = library_cell(0, 0);
  cell.groupId = 3;
  cell.groupOffsetX = 3;
  cell.groupOffsetY = -2;
  cell.overlayCount = 1;
  cell.overlays[0] = kOverlayLib;
  cell.objectCount = 1;
  cell.objects[0] = kObjectLib;
  cell.objectX[0] = 0;
  cell.objectY[0] = 20;
  // Overlays are drawn only while this is on; the second half of the test switches it off for the
  // same cell.
  showTransitions = 1;
  compose(library_of({{cell}}));
  // The tile's usual place is (21, 42), and the group offset (3, -2) moves it to (24, 40).
  EXPECT_EQ(at(24, 40), kRed);
  // The overlay's own hot spot (4, 1) does not shift it either.
  EXPECT_EQ(at(21, 0), kGreen);  // top-left corner at the cell's place, 42 up
  EXPECT_EQ(count(kGreen), 4);
  // The object stands at x 21 + 0 and y 20, without the group offset.
  EXPECT_EQ(at(21, 20), kWhite);

  showTransitions = 0;
  compose(library_of({{cell}}));
  EXPECT_EQ(count(kGreen), 0);
}

TEST_F(LibraryPictureTest, AppendedSpritesAreLeftOutAndTheFlagClearedAfterwards) {
  compose(library_of({{library_cell(0, 0, 0, kChainLib)}}));
  EXPECT_EQ(count(kRed), 4);
  // The blue sprite would stand at x 31, inside the 44 pixel wide picture, so it is missing
  // because it was skipped and not because it was clipped.
  EXPECT_EQ(count(kBlue), 0);
  // The render target is shared, so a flag left set would make later drawing leave out appended
  // sprites as well.
  EXPECT_EQ(renderTarget.drawFlags & RT_SKIP_APPENDED, 0u);
}

TEST_F(LibraryPictureTest, CellsNamingUnloadedTilesOrObjectsAreLeftOut) {
  // Its tile is loaded and only the object is not, yet the whole cell is expected to be dropped,
  // red tile included.
  CopiedCell badObject = library_cell(1, 0);
  badObject.objectCount = 1;
  badObject.objects[0] = 601;
  compose(library_of({{library_cell(0, 0, 0, 999), badObject}}));
  // Dropped cells still count for the size: two columns make 84, raised to 88.
  EXPECT_EQ(picture.width, 88);
  // Not one pixel differs from the background.
  EXPECT_EQ(count(0), picture.width * picture.height);
}

// A library whose table names data it does not hold: a missing companion file, entries beyond the
// data, or sizes that disagree with the blocks. No cell outside the data is read (the sanitizers
// watch) and such items have no picture.
TEST_F(LibraryPictureTest, AnItemOutsideItsLibrarysDataHasNoPicture) {
  struct Case {
    const char* name;
    void (*spoil)(UserLibrary&);
    int32_t item;
  };
  // The size field and the real length of cellData are spoiled separately, since an entry must fit
  // within both. Likewise an item number must be below itemCount and also have an entry in the
  // table: with itemCount 3 and one entry, item 1 passes the first test only.
  const Case cases[] = {
      {"no companion data",
       [](UserLibrary& l) {
         l.cellData.clear();
         l.cellDataSize = 0;
       },
       0},
      {"entry past the data", [](UserLibrary& l) { l.items[0].offset = 128; }, 0},
      {"negative offset", [](UserLibrary& l) { l.items[0].offset = -128; }, 0},
      {"length not whole cells", [](UserLibrary& l) { l.items[0].length = 100; }, 0},
      {"data size larger than the block", [](UserLibrary& l) { l.cellData.resize(64); }, 0},
      {"data size smaller than the entry", [](UserLibrary& l) { l.cellDataSize = 64; }, 0},
      {"count beyond the table", [](UserLibrary& l) { l.itemCount = 3; }, 1},
      {"item past the count", [](UserLibrary&) {}, 1},
      {"negative item", [](UserLibrary&) {}, -1},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that only one thing is wrong at a time.
    UserLibrary library = library_of({{library_cell(0, 0)}});
    c.spoil(library);
    compose(library, c.item);
    EXPECT_EQ(picture.width, 0) << c.name;
    EXPECT_EQ(picture.height, 0) << c.name;
  }
  // One item of length 0: its entry is valid, but there is no cell to take a box from.
  compose(library_of({{}}));
  EXPECT_EQ(picture.width, 0) << "an empty item";
  // These cells span 601 columns. The span is limited before a picture is made; the 500 columns
  // tried below are still accepted.
  compose(library_of({{library_cell(-300, 0), library_cell(300, 0)}}));
  EXPECT_EQ(picture.width, 0) << "cells farther apart than any map";
  compose(library_of({{library_cell(0, -300), library_cell(0, 300)}}));
  EXPECT_EQ(picture.height, 0) << "rows farther apart than any map";
  // 500 columns of 42 make 21000, a multiple of four, hence 21004.
  compose(library_of({{library_cell(0, 0), library_cell(499, 0)}}));
  EXPECT_EQ(picture.width, 21004) << "a row as wide as the largest map";
  // 499 row steps of 34 plus a cell height of 42 make 17008, hence 17012.
  compose(library_of({{library_cell(0, 0), library_cell(0, 499)}}));
  EXPECT_EQ(picture.height, 17012) << "a column as tall as the largest map";
}

// Items filled with their own number, so moved bytes show where they came from.
class DeleteLibraryItemTest : public ::testing::Test {
 protected:
  DeleteLibraryItemTest() {
    // The lambda captures nothing, so it records into a static vector. That vector outlives each
    // test and has to be emptied here.
    editorHooks.repaintLibraryWindow = [](const UserLibrary& l) { repainted.push_back(&l); };
    repainted.clear();
  }

  static UserLibrary numbered(const std::vector<int32_t>& lengths) {
    UserLibrary library;
    for (size_t i = 0; i < lengths.size(); ++i) {
      // The offset is read before the item's bytes are added. An item of length 0 therefore shares
      // its offset with the item after it.
      library.items.push_back({static_cast<int32_t>(library.cellData.size()), lengths[i]});
      library.cellData.insert(library.cellData.end(), static_cast<size_t>(lengths[i]), static_cast<uint8_t>(i));
    }
    library.itemCount = static_cast<int32_t>(lengths.size());
    library.itemTableSize = library.itemCount * kUserLibraryEntryBytes;
    library.cellDataSize = static_cast<int32_t>(library.cellData.size());
    return library;
  }
  // Walks itemCount and not the vector's size, so it shows the table as the library itself counts
  // it.
  static std::vector<int32_t> offsets(const UserLibrary& l) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < l.itemCount; ++i) v.push_back(l.items[static_cast<size_t>(i)].offset);
    return v;
  }
  // Each item's first and last byte tell which original item it is.
  static std::string owners(const UserLibrary& l) {
    // Reads the byte at offset + length - 1, so every item still in the library needs at least one
    // byte. The case with an empty item deletes that very item.
    std::string s;
    for (int32_t i = 0; i < l.itemCount; ++i) {
      const UserLibraryItem& item = l.items[static_cast<size_t>(i)];
      s += std::to_string(l.cellData[static_cast<size_t>(item.offset)]);
      s += std::to_string(l.cellData[static_cast<size_t>(item.offset + item.length - 1)]);
      s += ' ';
    }
    return s;
  }

  // As a member it is initialised before the constructor body runs, so the repaint hook is
  // installed after it.
  gh2test::ResetState state{reset_editor_hooks};
  static inline std::vector<const UserLibrary*> repainted;
};

TEST_F(DeleteLibraryItemTest, TheDataAfterTheItemMovesDownAndTheCurrentItemStepsBack) {
  struct Case {
    const char* name;
    std::vector<int32_t> lengths;
    int32_t current;
    std::vector<int32_t> offsets;
    std::string owners;
    int32_t nowCurrent, dataSize;
  };
  // In the first case the items start at 0, 256, 384 and 768. Deleting the third, 384 bytes long,
  // moves the fourth from 768 down to 384 and leaves 896 - 384 = 512 bytes. The current item steps
  // back by one but not below 0, so deleting item 0 leaves 0 current, even when the library is
  // then empty.
  const Case cases[] = {
      {"third of four", {256, 128, 384, 128}, 2, {0, 256, 384}, "00 11 33 ", 1, 512},
      {"first of two", {128, 256}, 0, {0}, "11 ", 0, 256},
      {"last of three", {128, 128, 256}, 2, {0, 128}, "00 11 ", 1, 256},
      {"the only one", {384}, 0, {}, "", 0, 0},
      {"an item without cells", {0, 128}, 0, {0}, "11 ", 0, 128},
  };
  for (const Case& c : cases) {
    UserLibrary library = numbered(c.lengths);
    library.currentItem = c.current;
    repainted.clear();
    delete_library_item(library);
    EXPECT_EQ(offsets(library), c.offsets) << c.name;
    EXPECT_EQ(owners(library), c.owners) << c.name;
    EXPECT_EQ(library.currentItem, c.nowCurrent) << c.name;
    EXPECT_EQ(library.itemCount, static_cast<int32_t>(c.lengths.size()) - 1) << c.name;
    EXPECT_EQ(library.itemTableSize, library.itemCount * kUserLibraryEntryBytes) << c.name;
    EXPECT_EQ(library.cellDataSize, c.dataSize) << c.name;
    EXPECT_EQ(library.cellData.size(), static_cast<size_t>(c.dataSize)) << c.name << ": what a save writes";
    // Exactly one repaint, and for this library.
    EXPECT_EQ(repainted, std::vector<const UserLibrary*>{&library}) << c.name;
  }
}

TEST_F(DeleteLibraryItemTest, AnEmptyLibraryOrACurrentItemOutsideItsDataStaysAsItIs) {
  struct Case {
    const char* name;
    std::vector<int32_t> lengths;
    int32_t current;
    void (*spoil)(UserLibrary&);
  };
  // Deleting needs a current item below the count whose bytes lie within the data. In the third
  // case the data is 256 bytes long, so an entry at 256 starts just past its end.
  const Case cases[] = {
      {"empty", {}, 0, [](UserLibrary&) {}},
      {"current past the count", {128}, 1, [](UserLibrary&) {}},
      {"entry past the data", {128, 128}, 1, [](UserLibrary& l) { l.items[1].offset = 256; }},
      {"no companion data",
       {128},
       0,
       [](UserLibrary& l) {
         l.cellData.clear();
         l.cellDataSize = 0;
       }},
  };
  for (const Case& c : cases) {
    UserLibrary library = numbered(c.lengths);
    library.currentItem = c.current;
    c.spoil(library);
    // Copied after spoil, which may itself empty the data; the comparison is to show what the
    // deletion changed.
    const std::vector<uint8_t> data = library.cellData;
    repainted.clear();
    delete_library_item(library);
    EXPECT_EQ(library.itemCount, static_cast<int32_t>(c.lengths.size())) << c.name;
    EXPECT_EQ(library.currentItem, c.current) << c.name;
    EXPECT_EQ(library.cellData, data) << c.name;
    // Nothing was deleted, so no window is asked to repaint.
    EXPECT_TRUE(repainted.empty()) << c.name;
  }
}

}  // namespace
