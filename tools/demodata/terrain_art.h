// The pictures of the battle ground: hex tiles of the map's cell shape (42 pixels wide, 46 high,
// rows 34 apart) textured per terrain with a rim that shows the hex grid, and the map objects
// (boulder, bush, house, banner, tower and its ruin, wall, gate, well) with their shadows.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "demodata/sprite_painting.h"
#include "testdata/editor_dataset_parts.h"

namespace demodata {

// Banks of "art_grf" these pictures use: tiles by terrain type, objects by their catalogue order.
constexpr int kFirstTileBank = 74;
constexpr int kFirstObjectBank = 100;

constexpr int kTileWidth = 42;
constexpr int kTileHeight = 46;

// Whether pixel (x, y) of a tile lies inside its hexagon.
bool in_hexagon(int x, int y);

Canvas tile_picture(const testdata::dataset::TileDef& tile, int frame, std::pair<int, int> piece);
std::vector<uint8_t> tile_sprite(const testdata::dataset::TileDef& tile, int frame, std::pair<int, int> piece,
                                 BankSet& banks);

Canvas object_picture(const testdata::dataset::ObjectDef& object, int frame);
std::vector<uint8_t> object_sprite(const testdata::dataset::ObjectDef& object, int frame, BankSet& banks);

}  // namespace demodata
