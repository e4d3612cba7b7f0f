/*
 * Writes an archive of three sprites, the middle one cut short, and checks that lib_sprite returns
 * null for a sprite whose rows do not end inside its entry. The fault is reported once, until
 * reset_lib_sprite_report allows it again. The second test repeats the check through a window, for
 * a library opened without a view of its data.
 */
#include "data/lib_sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/reset.h"
#include "platform/testing/dialog_recorder.h"
#include "support/testsupport.h"
#include "testdata/testdata.h"

namespace {

// A sprite 2 pixels wide with `rows` rows of one fill run each.
std::vector<uint8_t> two_pixel_sprite(int rows) {
  std::vector<uint8_t> b(kRleSpriteHeaderBytes, 0);
  store_le<uint16_t>(&b[0], 2);
  store_le<uint16_t>(&b[2], static_cast<uint16_t>(rows));
  for (int r = 0; r < rows; ++r) b.insert(b.end(), {3, 0, 2, 9, 1});
  return b;
}

class LibSpriteTest : public gh2test::PlatformTest {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> good = two_pixel_sprite(3);
    std::vector<uint8_t> cut = two_pixel_sprite(400);  // declares 400 rows, holds 2
    // Keeps the header and two rows of five bytes, where 400 rows need 2000.
    cut.resize(kRleSpriteHeaderBytes + 2 * 5);
    ASSERT_TRUE(testdata::write_archive(path("art.dat"), path("art.key"),
                                        {{"GRAPHIC  ", good}, {"GRAPHIC  ", cut}, {"GRAPHIC  ", good}}, true));
    lib = open_lib(&artLib, path("art.dat").c_str(), path("art.key").c_str(), 1);
    ASSERT_NE(lib, nullptr);
    ASSERT_NE(lib->dataView, nullptr);
  }
  std::string path(const char* name) const { return (home.path() / name).string(); }

  gh2test::ResetState state{reset_data_state};
  GHLibClass* lib = nullptr;
};

TEST_F(LibSpriteTest, ASpriteThatReachesPastItsEntryIsMissingAndReportedOnce) {
  EXPECT_EQ(lib_sprite(lib, 0), as_sprite(lib->get_entry(0)));
  EXPECT_EQ(lib_sprite(lib, 1), nullptr);
  EXPECT_EQ(lib_sprite(lib, 1), nullptr);
  EXPECT_EQ(lib_sprite(lib, 2), as_sprite(lib->get_entry(2)));
  EXPECT_EQ(lib_sprite(lib, 3), nullptr);               // no such entry
  EXPECT_EQ(lib_sprite(lib, 0, "3DTEX4444"), nullptr);  // another tag
  EXPECT_EQ(lib_sprite(nullptr, 0), nullptr);
  const auto out = plat::dialog_debug_output();
  // Five calls returned null, yet only the first one for entry 1 reports. The repeat, the missing
  // entry, the other tag and the null library stay quiet.
  ASSERT_EQ(out.size(), 2u);  // the text, then the caption
  EXPECT_NE(out[0].find("picture 1"), std::string::npos);

  reset_lib_sprite_report();
  plat::dialog_clear();
  EXPECT_EQ(lib_sprite(lib, 1), nullptr);
  EXPECT_EQ(plat::dialog_debug_output().size(), 2u);
}

TEST_F(LibSpriteTest, SpritesThroughAWindowAreCheckedAlike) {
  // A library with its files only open answers through a heap copy of the data.
  close_lib(&artLib);
  lib = open_lib(&artLib, path("art.dat").c_str(), path("art.key").c_str(), 0);
  plat::Heap* heap = plat::heap_create();
  LibWindow window;
  window.offset = 0;
  window.size = lib->dataSize;
  ASSERT_TRUE(lib->map_lib(&window, heap));
  EXPECT_EQ(lib_sprite_in(lib, 0, kGraphicTag, &window), as_sprite(lib->get_entry_in(0, kGraphicTag, &window)));
  // Two nulls would pass the comparison above, so the pointer itself is checked too.
  EXPECT_NE(lib_sprite_in(lib, 0, kGraphicTag, &window), nullptr);
  EXPECT_EQ(lib_sprite_in(lib, 1, kGraphicTag, &window), nullptr);
  EXPECT_EQ(lib_sprite_in(lib, 1, kGraphicTag, nullptr), nullptr);
  // A mapped view is given back through the library, so this comes before closing it; a heap copy
  // goes with the heap instead.
  if (window.kind == LIB_WINDOW_MAPPED) lib->unmap_view(window.data);
  close_lib(&artLib);
  plat::heap_destroy(heap);
}

}  // namespace
