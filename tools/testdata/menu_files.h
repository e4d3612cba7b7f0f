// Writers of the menu system's data: the menu archive "menu.dat"/"menu.key" with entries at chosen
// numbers (the others absent), picture payloads, and tiled pictures of cut views.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "testdata/testdata.h"

namespace testdata {

// A picture payload: width and height as signed 16-bit values, then `extra` zero bytes.
std::vector<uint8_t> picture_payload(int16_t width, int16_t height, size_t extra = 8);
// A tiled picture: six 32-bit values (the third and fourth are the grid; pass them in `head`),
// then one (first, second) pair per tile as given.
std::vector<uint8_t> tile_picture(const int32_t (&head)[6], const std::vector<std::pair<int32_t, int32_t>>& pairs);

// The archive's entries numbered 0 .. the highest key; numbers not in the map are absent.
ArchiveImage menu_archive(const std::map<int, ArchiveEntry>& entries);
// Writes the pair as `folder`\menu.dat and `folder`\menu.key; false when a file cannot be written.
bool write_menu_archive(const std::string& folder, const std::map<int, ArchiveEntry>& entries);

}  // namespace testdata

namespace testdata {

// The parts of a seed of the menu script's fuzz target: the script (every element block, action
// lines of each kind, language keys), the menu archive's key and its data (row picture 331, the cut
// picture 20 and its layers 1001..1003). The hostile form gives the cut picture a grid its entry
// cannot hold and a layer that is too short.
std::vector<std::vector<uint8_t>> menu_script_seed_parts(bool hostile);

}  // namespace testdata
