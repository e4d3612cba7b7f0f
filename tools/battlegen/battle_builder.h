// A battle built in memory from a seed: the map cells with terrain and ground graphics, the cell
// areas, the level's tile elements (still tiles and animated ones of several frames, their sprites
// inside the address window as the loader's are), colour banks for the tiles and both visibility
// maps. The builder owns the storage and installs it into the global tables for its lifetime; the
// destructor forgets the tables again. Same recipe, same battle.
//
// Tiles are opaque 42 x 42 pictures, so the ground of a row covers the plane between its anchors
// and the next row's: a full redraw leaves no pixel of the ground cache stale.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/troops/map_records.h"
#include "data/map_graphics.h"
#include "render/blit/rle_sprite.h"

namespace battlegen {

struct BattleRecipe {
  int width = 128;
  int height = 128;
  uint32_t seed = 1;
  int stillTiles = 12;    // graphic ids 1..stillTiles
  int animatedTiles = 3;  // the ids after them
  int animatedFrames = 4;
  int animatedPerMille = 40;  // cells that get an animated tile
  int seenPercent = 70;       // cells marked seen in each visibility map
};

constexpr int kTileSize = 42;
constexpr int kTileBanks = 4;  // colour banks 0..3 are filled for the tiles

class GeneratedBattle {
 public:
  explicit GeneratedBattle(const BattleRecipe& recipe);
  ~GeneratedBattle();
  GeneratedBattle(const GeneratedBattle&) = delete;
  GeneratedBattle& operator=(const GeneratedBattle&) = delete;

  const BattleRecipe& recipe() const { return recipe_; }
  bool animated_graphic(int id) const {
    return id > recipe_.stillTiles && id <= recipe_.stillTiles + recipe_.animatedTiles;
  }
  // Fills the tile banks for the current pixel format (call again after switching it).
  void fill_colour_banks() const;
  // Sets one cell's ground graphic.
  void set_ground(int col, int row, int graphicId);
  // The tile element of a graphic id (0..stillTiles + animatedTiles), and its frame's sprite.
  TileElement& tile(int id) { return tiles_[static_cast<size_t>(id)]; }
  const RleSprite* tile_sprite(int id, int frame) const {
    return tile_element_frame(tiles_[static_cast<size_t>(id)], frame);
  }

 private:
  BattleRecipe recipe_;
  std::vector<MapCell> cells_;
  std::vector<CellArea> areas_;
  std::vector<uint8_t> views_[2];
  uint8_t* pictures_ = nullptr;  // the tiles' sprites and frame arrays, in the address window
  std::vector<TileElement> tiles_;
};

}  // namespace battlegen
