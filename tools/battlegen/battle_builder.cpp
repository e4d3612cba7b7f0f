/*
 * Draws a whole battle from one seeded generator: first the tile sprites, then the cells and
 * areas, then the visibility maps, and last points the global tables at the storage. Each draw
 * moves the generator on, so adding, dropping or reordering one changes everything drawn after it
 * for the same seed. The colour banks use a separate generator and can be refilled without
 * touching the rest. The global tables hold one battle at a time, since the destructor clears them
 * whoever filled them last.
 */
#include "battlegen/battle_builder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "data/level_tables.h"
#include "platform/sys/addrwin.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "testdata/sprite_encoder.h"

namespace battlegen {

namespace {

// A small generator of our own, so that a battle does not depend on the C run time's state.
struct Lcg {
  uint32_t state;
  uint32_t next() {
    // Unsigned arithmetic wraps at 32 bits as intended. The low eight bits are dropped because the
    // low bits of such a generator repeat after short periods.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  // For n of zero or less it returns 0 and takes no draw.
  int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<uint32_t>(n)) : 0; }
};

}  // namespace

GeneratedBattle::GeneratedBattle(const BattleRecipe& recipe) : recipe_(recipe) {
  Lcg rng{recipe.seed};
  const int cellCount = recipe.width * recipe.height;
  // One more than the tiles, because graphic id 0 is kept for an empty element; the default recipe
  // gives 1 + 12 + 3 = 16.
  const int graphicCount = 1 + recipe.stillTiles + recipe.animatedTiles;

  // Pictures first, into one block of the address window: a still tile points at its sprite, an
  // animated one at an array of its frames' addresses, as the level loader lays them out.
  std::vector<std::vector<uint8_t>> sprites;
  auto tile = [&](uint32_t seed) {
    testdata::SpriteShape s;
    s.width = s.height = kTileSize;
    s.bank = rng.below(kTileBanks);
    sprites.push_back(testdata::patterned_sprite(s, seed));
  };
  for (int i = 0; i < recipe.stillTiles; ++i) tile(rng.next());
  for (int i = 0; i < recipe.animatedTiles * recipe.animatedFrames; ++i) tile(rng.next());
  size_t bytes = sizeof(Addr32) * static_cast<size_t>(recipe.animatedTiles * recipe.animatedFrames);
  for (const auto& s : sprites) bytes += s.size();
  // Asks for at least one byte, so that a recipe without tiles still gets a block and null means
  // failure only.
  pictures_ = static_cast<uint8_t*>(plat::window_alloc(std::max<size_t>(bytes, 1)));
  if (pictures_ == nullptr) std::abort();  // the address window is full: no battle can be built
  // The address arrays lie at the head of the block, ahead of sprites whose byte sizes could leave
  // them misaligned.
  auto* frameAddresses = reinterpret_cast<Addr32*>(pictures_);
  uint8_t* next = pictures_ + sizeof(Addr32) * static_cast<size_t>(recipe.animatedTiles * recipe.animatedFrames);
  std::vector<const uint8_t*> placed;
  for (const auto& s : sprites) {
    std::memcpy(next, s.data(), s.size());
    placed.push_back(next);
    next += s.size();
  }

  tiles_.assign(static_cast<size_t>(graphicCount), TileElement{});
  for (int i = 0; i < recipe.stillTiles; ++i) {
    TileElement& t = tiles_[static_cast<size_t>(1 + i)];
    t.frameCount = 1;
    t.sprites.set(placed[static_cast<size_t>(i)]);
  }
  for (int a = 0; a < recipe.animatedTiles; ++a) {
    Addr32* frames = frameAddresses + a * recipe.animatedFrames;
    // Sprites lie in drawing order, still tiles first: with the defaults, frame 2 of animated tile
    // 1 is sprite 12 + 1 * 4 + 2 = 18.
    for (int f = 0; f < recipe.animatedFrames; ++f)
      frames[f].set(placed[static_cast<size_t>(recipe.stillTiles + a * recipe.animatedFrames + f)]);
    TileElement& t = tiles_[static_cast<size_t>(1 + recipe.stillTiles + a)];
    t.frameCount = static_cast<uint8_t>(recipe.animatedFrames);
    t.sprites.set(frames);
    t.startPhase = static_cast<uint16_t>(a);
  }

  cells_.assign(cellCount, MapCell{});
  areas_.assign(cellCount, CellArea{});
  for (int i = 0; i < cellCount; ++i) {
    MapCell& c = cells_[i];
    const bool animated = recipe.animatedTiles > 0 && rng.below(1000) < recipe.animatedPerMille;
    const int id =
        animated ? 1 + recipe.stillTiles + rng.below(recipe.animatedTiles) : 1 + rng.below(recipe.stillTiles);
    // Without still tiles the id would come out as 1, which is then the first animated tile's, so
    // a cell that is not animated gets 0 instead.
    c.graphic = static_cast<uint16_t>(recipe.stillTiles > 0 || animated ? id : 0);
    c.terrain = static_cast<int8_t>(rng.below(30));
    areas_[i].areaBits = static_cast<uint16_t>(1u << rng.below(13));
    areas_[i].complexRef = 0x1FFF;
  }
  for (auto& v : views_) {
    v.resize(cellCount);
    // A seen cell gets a value from 1 to 255, so zero alone means unseen. At 70 percent the draws
    // 0 to 69 mark a cell.
    for (uint8_t& b : v) b = rng.below(100) < recipe.seenPercent ? static_cast<uint8_t>(1 + rng.below(255)) : 0;
  }

  // The globals point into the member vectors, so these must not be resized while the battle
  // lives.
  mapCells = cells_.data();
  cellAreas = areas_.data();
  mapWidth = recipe.width;
  mapHeight = recipe.height;
  mapCellCount = cellCount;
  visibilityMaps[0] = views_[0].data();
  visibilityMaps[1] = views_[1].data();
  tileElements = tiles_.data();
  tileElementCount = graphicCount;
  fill_colour_banks();
}

// The body runs before the member vectors are destroyed, so the tables let go of the storage while
// it still exists.
GeneratedBattle::~GeneratedBattle() {
  reset_map_tables();
  visibilityMaps[0] = visibilityMaps[1] = nullptr;
  tileElements = nullptr;
  tileElementCount = 0;
  plat::window_free(pictures_);
}

void GeneratedBattle::fill_colour_banks() const {
  // Starts afresh on each call, so a refill after a format switch repeats the same draws and only
  // the mask differs.
  Lcg rng{recipe_.seed ^ 0x9E3779B9u};
  // The 5-5-5 format uses 15 bits, so its top bit stays clear.
  const uint16_t mask = pixelFormat565 ? 0xFFFF : 0x7FFF;
  for (uint32_t i = 0; i < kTileBanks * kPaletteBankBytes / 2; ++i)
    paletteBanks[i] = static_cast<uint16_t>(rng.next() & mask);
}

void GeneratedBattle::set_ground(int col, int row, int graphicId) {
  // Cells lie row by row: column 3 of row 2 on a map 128 wide is cell 259. Nothing is checked
  // here, so the caller must keep the position on the map and the id within the tile elements.
  cells_[static_cast<size_t>(row) * recipe_.width + col].graphic = static_cast<uint16_t>(graphicId);
}

}  // namespace battlegen
