// The menu archive "menu.dat"/"menu.key": entry 0 the colour tables of both pixel formats, then the
// pictures the menus and screens look up by number, drawn in code: the cursors, the screens'
// backgrounds (gradients with a bevelled rim), buttons, radio marks, frame-box pieces, the list
// parts, the slider, the book initials, the icons of the level list and the mission facts, the
// chapter frames, the item pictures (1600 + item) and the camp's 100 x 135 portraits (8100 +
// portrait number, 8500 + the number for the second realm).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "demodata/canvas.h"
#include "testdata/editor_dataset.h"
#include "testdata/testdata.h"

namespace demodata {

constexpr int kItemPictures = 1600, kItemCount = 61;
constexpr int kCampPortraits = 8100, kCampPortraitWidth = 100, kCampPortraitHeight = 135;
constexpr int kSecondRealmCampPortraits = 400;

// The archive's entries by number, with the source picture of each sprite beside it (for tests).
struct MenuArchive {
  std::map<int, testdata::ArchiveEntry> entries;
  std::map<int, Canvas> pictures;
};
MenuArchive build_menu_archive();

// Adds "gh2lib/menu.dat" and "gh2lib/menu.key".
void add_menu_archive(testdata::DatasetFiles& files);

}  // namespace demodata
