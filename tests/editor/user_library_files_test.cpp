// The user library's .PAT file with its companion, the check of a library item's cells, and the
// TGA picture of the image export.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/copied_cell.h"
#include "editor/hooks.h"
#include "editor/object_graphics.h"
#include "editor/tga_file.h"
#include "editor/tile_elements.h"
#include "editor/user_library.h"
#include "editor_folder_fixture.h"
#include "event_code_support.h"
#include "platform/sys/byte_order.h"
#include "platform/testing/dialog_recorder.h"

namespace {

using gh2test::shown_messages;

// The hook lambdas capture nothing, so the rectangle they hand out and the moves they record are
// static. Statics outlive a test, which is why the fixture's constructor clears the moves.
struct WindowCalls {
  static inline int32_t rect[4] = {10, 20, 310, 420};
  static inline std::vector<std::vector<int32_t>> moves;
};

// Stands in for the library window: saving gets its rectangle from the first hook, and loading
// reports the stored rectangle through the second, where a test can read it back.
class UserLibraryFiles : public EditorFolderTest {
 protected:
  UserLibraryFiles() {
    WindowCalls::moves.clear();
    editorHooks.getLibraryWindowRect = [](const UserLibrary&, int32_t r[4]) {
      std::memcpy(r, WindowCalls::rect, sizeof WindowCalls::rect);
      return true;
    };
    editorHooks.moveLibraryWindow = [](const UserLibrary&, const int32_t r[4]) {
      WindowCalls::moves.push_back({r[0], r[1], r[2], r[3]});
    };
  }
  std::vector<uint8_t> bytes(const std::string& name) const {
    const std::string s = read(name);
    return std::vector<uint8_t>(s.begin(), s.end());
  }
  void write_bytes(const std::string& name, const std::vector<uint8_t>& b) const {
    write(name, std::string(b.begin(), b.end()));
  }
};

TEST_F(UserLibraryFiles, EmptyLibraryRoundTripsAtTheSameWindowPosition) {
  UserLibrary empty;
  ASSERT_TRUE(save_user_library("lib.pat", empty));
  const std::vector<uint8_t> pat = bytes("lib.pat");
  // Without items the file is just the window rectangle, four 32-bit numbers of 4 bytes. The third
  // one, 310, starts at byte 8.
  ASSERT_EQ(pat.size(), 16u);
  EXPECT_EQ(read_le32s(&pat[8]), 310);
  EXPECT_TRUE(read("lib.dat").empty());

  UserLibrary loaded;
  // A stale count, to show that loading replaces what the library held before.
  loaded.itemCount = 5;
  ASSERT_TRUE(load_user_library("lib.pat", loaded));
  EXPECT_EQ(loaded.itemCount, 0);
  EXPECT_EQ(loaded.cellDataSize, 0);
  EXPECT_EQ(loaded.path, "lib.pat");
  EXPECT_EQ(WindowCalls::moves, (std::vector<std::vector<int32_t>>{{10, 20, 310, 420}}));
}

TEST_F(UserLibraryFiles, ItemsRoundTripAndBadEntriesAreDropped) {
  UserLibrary lib;
  lib.cellData.assign(3 * sizeof(CopiedCell), 0);
  lib.cellData[sizeof(CopiedCell)] = 7;  // dx of the second cell
  // Offsets and lengths are in bytes, and a cell takes 128. The first item is cell 0; the second
  // starts at byte 128 and covers cells 1 and 2, so the 7 written above is the dx of its first
  // cell.
  lib.items = {{0, 128}, {128, 256}};
  lib.itemCount = 2;
  ASSERT_TRUE(save_user_library("lib.pat", lib));

  // Append entries that the data cannot hold: not whole cells, past the end, a negative offset.
  std::vector<uint8_t> pat = bytes("lib.pat");
  // The companion holds 3 * 128 = 384 bytes. A length of 100 is no multiple of 128, 256 + 256 =
  // 512 ends past 384, and -128 starts before the data. An entry is its offset followed by its
  // length, both little-endian.
  for (UserLibraryItem entry : {UserLibraryItem{0, 100}, UserLibraryItem{256, 256}, UserLibraryItem{-128, 128}}) {
    pat.resize(pat.size() + 8);
    write_le32(&pat[pat.size() - 8], static_cast<uint32_t>(entry.offset));
    write_le32(&pat[pat.size() - 4], static_cast<uint32_t>(entry.length));
  }
  pat.push_back(1);  // and a piece of an entry
  write_bytes("lib.pat", pat);

  UserLibrary loaded;
  ASSERT_TRUE(load_user_library("lib.pat", loaded));
  ASSERT_EQ(loaded.itemCount, 2);
  EXPECT_EQ(loaded.item_cells(1), 2);
  EXPECT_EQ(loaded.item_cell(1, 0).dx, 7);
  // Asking for an item past the last one gives 0 cells.
  EXPECT_EQ(loaded.item_cells(2), 0);
}

TEST_F(UserLibraryFiles, MissingCompanionLeavesNoItemsAndTheWindowInPlace) {
  UserLibrary lib;
  lib.cellData.assign(sizeof(CopiedCell), 0);
  lib.items = {{0, 128}};
  lib.itemCount = 1;
  ASSERT_TRUE(save_user_library("lib.pat", lib));
  std::filesystem::remove(start() / "lib.dat");
  UserLibrary loaded;
  // The load still succeeds with the .PAT alone. Its item needs 128 bytes of cell data that are
  // gone, so it is dropped, and the stored rectangle is not applied either. Only a missing .PAT
  // makes the load fail.
  ASSERT_TRUE(load_user_library("lib.pat", loaded));
  EXPECT_EQ(loaded.itemCount, 0);
  EXPECT_TRUE(WindowCalls::moves.empty());
  EXPECT_FALSE(load_user_library("none.pat", loaded));
}

// A save writes a temporary file first and replaces the old one afterwards, so a failure while
// writing must leave the old file as it was. Each case checks only the file whose own temporary
// was blocked, not the other half of the .PAT and .DAT pair.
TEST_F(UserLibraryFiles, FailedSavesReportAndKeepTheOldFiles) {
  struct Case {
    const char* blocked;  // the temporary file that cannot be written
    const char* kept;     // the old file it would have replaced
    bool (*save)();
    const char* message;
  };
  const Case cases[] = {
      {"lib.pat.tmp", "lib.pat", [] { return save_user_library("lib.pat", UserLibrary{}); },
       "Die Bibliothek lib.pat konnte nicht gespeichert werden."},
      {"lib.dat.tmp", "lib.dat", [] { return save_user_library("lib.pat", UserLibrary{}); },
       "Die Bibliothek lib.pat konnte nicht gespeichert werden."},
      {"pic.tga.tmp", "pic.tga",
       [] {
         const uint16_t pixel = 1;
         return write_tga_file("pic.tga", &pixel, 1, 1, 1);
       },
       "Das Bild pic.tga konnte nicht gespeichert werden."},
  };
  for (const Case& c : cases) {
    plat::dialog_clear();
    // Written anew for each case, since the half of a save that was not blocked may have replaced
    // its file.
    for (const char* name : {"lib.pat", "lib.dat", "pic.tga"}) write(name, "old");
    // A directory under the temporary file's name keeps a file of that name from being opened for
    // writing.
    std::filesystem::create_directory(start() / c.blocked);
    EXPECT_FALSE(c.save()) << c.blocked;
    EXPECT_EQ(shown_messages(), std::vector<std::string>{c.message}) << c.blocked;
    EXPECT_EQ(read(c.kept), "old") << c.blocked;
    // Without this the next case could fail because of this blocker and not its own.
    std::filesystem::remove(start() / c.blocked);
  }
}

TEST(TgaFile, RowsGoBottomFirstAfterTheHeader) {
  const uint16_t pixels[6] = {0x7C00, 0x03E0, 0x001F, 0x1111, 0x2222, 0x3333};  // top row, bottom row
  const std::vector<uint8_t> file = tga_file_bytes(pixels, 6, 3, 2);
  // 18 bytes of header and 6 pixels of 2 bytes each.
  ASSERT_EQ(file.size(), 30u);
  const std::vector<uint8_t> header(file.begin(), file.begin() + 18);
  EXPECT_EQ(header, (std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 16, 1}));
  // The picture is 3 wide, so file pixels 0 to 2 are source pixels 3 to 5, the bottom row, and
  // file pixels 3 to 5 are source pixels 0 to 2.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(read_le16(&file[18 + 2 * i]), pixels[(i < 3 ? 3 : -3) + i]) << i;
  // Five pixels cannot fill 3 x 2, and a width of 0 is no picture; both give no bytes at all, not
  // even a header.
  EXPECT_TRUE(tga_file_bytes(pixels, 5, 3, 2).empty());
  EXPECT_TRUE(tga_file_bytes(pixels, 6, 0, 2).empty());
}

// Library cells name tiles and objects by library number; a cell naming nothing loaded is skipped.
class LibraryCellCheck : public EditorFolderTest {
 protected:
  // The tables by library number give an index into the element arrays. Tile 6 starts at element
  // 1, and the negative number in element 2 marks it as a further piece of the same tile. So piece
  // 1 of tile 6 is found, while piece 2 would be element 3, which does not carry -6.
  LibraryCellCheck() {
    tileElements.assign(10, TileElement{});
    tileElementCount = 4;
    tileElements[0].libNumber = 5;
    tileElements[1].libNumber = 6;  // a two-piece tile 6
    tileElements[2].libNumber = -6;
    tileByLibNumber[5] = 0;
    tileByLibNumber[6] = 1;
    objectGraphics.assign(1, ObjectGraphic{});
    objectGraphicCount = 1;
    objectByLibNumber[500] = 0;
  }
};

TEST_F(LibraryCellCheck, AcceptsOnlyLoadedNumbersAndWholeCounts) {
  struct Case {
    const char* what;
    void (*change)(CopiedCell&);
    int expected;
  };
  const Case cases[] = {
      {"a plain tile", [](CopiedCell&) {}, 1},
      {"the second piece", [](CopiedCell& c) { c.tile = 6, c.piece = 1; }, 1},
      {"a piece past the tile", [](CopiedCell& c) { c.tile = 6, c.piece = 2; }, 0},
      {"a tile not loaded", [](CopiedCell& c) { c.tile = 7; }, 0},
      {"a tile number past the table", [](CopiedCell& c) { c.tile = 30000; }, 0},
      {"an overlay and an object",
       [](CopiedCell& c) { c.overlayCount = 1, c.overlays[0] = 6, c.objectCount = 1, c.objects[0] = 500; }, 1},
      {"a negative overlay", [](CopiedCell& c) { c.overlayCount = 1, c.overlays[0] = -6; }, 0},
      {"7 overlays", [](CopiedCell& c) { c.overlayCount = 7; }, 0},
      {"11 objects", [](CopiedCell& c) { c.objectCount = 11; }, 0},
      {"an object not loaded", [](CopiedCell& c) { c.objectCount = 1, c.objects[0] = 501; }, 0},
  };
  for (const Case& c : cases) {
    CopiedCell cell{};
    cell.tile = 5;
    cell.piece = -1;
    // Every overlay and object slot names something loaded, so the cases with 7 overlays and 11
    // objects can only be refused for their counts.
    for (auto& o : cell.overlays) o = 5;
    for (auto& o : cell.objects) o = 500;
    c.change(cell);
    EXPECT_EQ(check_library_cell(cell), c.expected) << c.what;
  }
}

}  // namespace
