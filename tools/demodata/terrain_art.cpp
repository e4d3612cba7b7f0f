/*
 * Paints the terrain tiles and map objects by evaluating a colour function at each pixel, then
 * hands the canvases to encode_sprite(). Tiles are cut out by in_hexagon() and coloured by
 * ground(), which depends only on terrain, frame, position and seed, so repeated runs give the
 * same picture. Objects are chosen by their library number in object_picture(); each painter tests
 * its parts from front to back and returns the first hit, or nothing where the object leaves the
 * pixel free. Tiles and objects collect their colours in separate ranges of banks.
 */
#include "demodata/terrain_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "testdata/editor_dataset.h"

namespace demodata {

namespace {

namespace ids = testdata::ids;
using testdata::dataset::ObjectDef;
using testdata::dataset::TileDef;

// The hot spot row of an unshifted tile; tile_sprite() moves it for the pieces of larger tiles.
constexpr int kTileHotY = 42;
constexpr int kSlant = kTileHeight - 34;  // rows shared with the next row of cells

// Base colours of the terrain types 0..25, in the order of the tile catalogue's names.
constexpr Rgb kTerrainColours[ids::kTerrainTypes] = {
    {86, 140, 52},  {112, 164, 64},  {44, 96, 170},   {206, 186, 124}, {122, 92, 58},  {164, 152, 84},  {44, 94, 38},
    {72, 92, 60},   {236, 240, 246}, {182, 212, 232}, {124, 120, 112}, {156, 124, 82}, {146, 140, 128}, {134, 98, 62},
    {136, 104, 62}, {124, 104, 112}, {206, 74, 24},   {84, 78, 72},    {98, 92, 86},   {134, 112, 82},  {152, 146, 136},
    {128, 108, 78}, {164, 158, 146}, {62, 72, 46},    {112, 106, 100}, {28, 62, 134}};

enum class Kind { grass, meadow, water, forest, road, rock, plain };

// Terrains 3, 4, 8, 14, 16, 17 and 22 have no case of their own and come out plain, as does any
// number outside the table.
Kind kind_of(int terrain) {
  switch (terrain) {
    case 0: return Kind::grass;
    case 1:
    case 5:
    case 15: return Kind::meadow;
    case 2:
    case 9:
    case 25: return Kind::water;
    case 6:
    case 7:
    case 23: return Kind::forest;
    case 11:
    case 12:
    case 13:
    case 19:
    case 21: return Kind::road;
    case 10:
    case 18:
    case 20:
    case 24: return Kind::rock;
    default: return Kind::plain;
  }
}

// Scrambles position and seed into a repeatable number, used for scattered details. The arithmetic
// is unsigned, so overflow and negative coordinates simply wrap around.
uint32_t pixel_hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// The ground colour at tile pixel (x, y) of a piece at pixel offset `at`: the terrain's colour
// under two scales of noise and the detail of its kind.
Rgb ground(int terrain, int frame, int x, int y, uint32_t seed) {
  // The clamp guards the table lookup; a terrain number beyond either end takes the colour of that
  // end.
  const Rgb base = kTerrainColours[std::clamp(terrain, 0, ids::kTerrainTypes - 1)];
  const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  float light = 0.86f + 0.22f * noise(seed, fx, fy, 7) + 0.08f * noise(seed + 1, fx, fy, 2);
  const uint32_t h = pixel_hash(x, y, seed);
  switch (kind_of(terrain)) {
    case Kind::grass:
      if (h % 9 == 0) light += 0.16f;  // blades catching the light
      break;
    case Kind::meadow:
      // About one pixel in 61 is a flower, and another bit of the same hash chooses yellow or
      // white. Returning here keeps the flower free of the ground's shading.
      if (h % 61 == 0) return h & 64 ? Rgb{238, 226, 92} : Rgb{240, 240, 236};  // flowers
      if (h % 11 == 0) light += 0.12f;
      break;
    case Kind::water: {
      // The frame shifts the wave by 2.1 radians. Three frames make 6.3, almost a full turn, so a
      // cycle of three closes nearly without a jump.
      const float wave =
          std::sin(fx * 0.45f + fy * 0.9f + static_cast<float>(frame) * 2.1f + 3 * noise(seed, fx, fy, 9));
      light = 0.9f + 0.12f * wave;
      if (wave > 0.93f) return lit(base, 1.35f);  // crests
      break;
    }
    case Kind::forest: {
      const float canopy = noise(seed + 7, fx, fy, 5);
      // Above the threshold is a tree crown, brighter the higher the noise: 0.72 gives a light of
      // 1.0. Below it the gaps between the crowns are darkened.
      if (canopy > 0.52f) return lit(Rgb{52, 112, 40}, 0.8f + 0.5f * (canopy - 0.52f) * 2 + (h % 7 == 0 ? 0.1f : 0));
      light *= 0.8f;
      break;
    }
    case Kind::road: {
      // The 46 keeps the remainder from going negative for rows down to -46. Ruts repeat every 17
      // rows: row 13 gives 59, remainder 8 and distance 0.5, so rows 13 and 14 are dark, then 30
      // and 31.
      const float rut = std::fabs(std::fmod(fy + 46, 17.0f) - 8.5f);
      if (rut < 1.2f) light *= 0.78f;  // cart ruts along the road
      if (h % 13 == 0) light += 0.1f;  // pebbles
      break;
    }
    case Kind::rock: {
      // The noise passes through 0.5 along thin winding lines, and darkening a narrow band around
      // that value draws them as cracks.
      const float crack = std::fabs(noise(seed + 3, fx, fy, 6) - 0.5f);
      if (crack < 0.03f) light *= 0.6f;
      light += 0.2f * (noise(seed + 5, fx, fy, 3) - 0.5f);
      break;
    }
    case Kind::plain:
      if (h % 17 == 0) light += 0.08f;
      break;
  }
  return lit(base, light);
}

}  // namespace

bool in_hexagon(int x, int y) {
  if (x < 0 || y < 0 || x >= kTileWidth || y >= kTileHeight) return false;
  // The slanted rows at top and bottom are shared with the neighbouring rows of cells, which sit
  // half a cell aside: a tile's half-width there and its neighbours' add up to half a cell, so the
  // hexagons meet without gaps or overlaps.
  const float fromEdge = static_cast<float>(std::min(y, kTileHeight - 1 - y)) + 0.5f;
  // Rows at least kSlant from both the top and the bottom edge span the full width.
  if (fromEdge >= kSlant) return true;
  const float half = kTileWidth / 2.0f * fromEdge / kSlant;
  return std::fabs(static_cast<float>(x) + 0.5f - kTileWidth / 2.0f) < half;
}

Canvas tile_picture(const TileDef& tile, int frame, std::pair<int, int> piece) {
  Canvas c(kTileWidth, kTileHeight);
  // The seed leaves out frame and piece, so the ground does not flicker between frames and the
  // pattern runs on across the pieces of a tile.
  const uint32_t seed = static_cast<uint32_t>(tile.lib * 31 + tile.terrain);
  c.paint_hard([&](float fx, float fy) -> std::optional<Rgb> {
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    if (!in_hexagon(x, y)) return std::nullopt;
    // The outline is tested in the piece's own coordinates, but the ground is sampled at the
    // shifted ones; using x and y here would repeat the same patch in each piece.
    const int wx = x + piece.first, wy = y + piece.second;
    Rgb colour = ground(tile.terrain, frame, wx, wy, seed);
    // Height: hills lit from the upper left, shaded to the lower right.
    if (tile.height > 0) {
      // Runs from -1 at the upper left to almost 1 at the lower right. At height 2 the light goes
      // from 1.24 down to about 0.76.
      const float slope = (static_cast<float>(x) / kTileWidth - 0.5f) + (static_cast<float>(y) / kTileHeight - 0.5f);
      colour = lit(colour, 1.0f - 0.12f * static_cast<float>(tile.height) * slope);
    }
    // The rim of the hexagon a shade darker, so the grid shows.
    const bool rim = !in_hexagon(x - 1, y) || !in_hexagon(x + 1, y) || !in_hexagon(x, y - 1) || !in_hexagon(x, y + 1);
    return rim ? lit(colour, 0.84f) : colour;
  });
  return c;
}

std::vector<uint8_t> tile_sprite(const TileDef& tile, int frame, std::pair<int, int> piece, BankSet& banks) {
  const Canvas c = tile_picture(tile, frame, piece);
  // The hot spot moves against the piece's offset, so pieces drawn at one map point fall into
  // place. A piece at (10, 20) gets the hot spot (-10, 22).
  return encode_sprite(c, -piece.first, kTileHotY - piece.second, kFirstTileBank + tile.terrain, banks);
}

namespace {

constexpr Rgb kStone{150, 146, 138};
constexpr Rgb kWood{120, 84, 50};
constexpr Rgb kRoof{164, 62, 44};
constexpr Rgb kPlaster{222, 206, 172};
constexpr Rgb kLeaves{58, 118, 44};
constexpr Rgb kDark{38, 30, 26};

// Light from the upper left over a round body of centre (cx, cy) and radii (rx, ry).
float round_light(float x, float y, float cx, float cy, float rx, float ry) {
  // Offsets are measured in radii. The centre gets 1.15, a point at (-0.7, -0.7) about 1.44 and
  // the opposite one about 0.46.
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return 1.15f - 0.35f * (dx + dy) - 0.2f * (dx * dx + dy * dy);
}

std::optional<Rgb> boulder(float x, float y, float w, float h) {
  const float cx = w / 2, cy = h * 0.55f, rx = w * 0.46f, ry = h * 0.42f;
  if (!in_ellipse(x, y, cx, cy, rx, ry)) return std::nullopt;
  return lit(kStone, round_light(x, y, cx, cy, rx, ry) + 0.08f * (noise(11, x, y, 3) - 0.5f));
}

std::optional<Rgb> bush(float x, float y, float w, float h) {
  // Tested before the leaves, so the trunk stays visible where it reaches up into them.
  if (near_segment(x, y, w / 2, h - 6, w / 2, h * 0.55f, 1.6f)) return lit(kWood, 0.8f);
  // Blobs are tried in this order and the first hit shades the pixel with its own round light,
  // which gives the bush separate clumps.
  const float blobs[][3] = {{0.5f, 0.38f, 0.36f}, {0.3f, 0.5f, 0.26f}, {0.7f, 0.5f, 0.26f}, {0.5f, 0.22f, 0.24f}};
  for (const auto& b : blobs) {
    const float cx = w * b[0], cy = h * b[1], r = w * b[2];
    if (in_ellipse(x, y, cx, cy, r, r * 0.9f))
      return lit(kLeaves, round_light(x, y, cx, cy, r, r) + 0.15f * (noise(5, x, y, 2) - 0.5f));
  }
  return std::nullopt;
}

std::optional<Rgb> house(float x, float y, float w, float h) {
  // The foot line h - 6 recurs in most of the painters and is the hot spot row in object_sprite(),
  // so the objects stand on their map point. Change them together.
  const float wallTop = h * 0.5f, base = h - 6;
  const float left = w * 0.1f, right = w * 0.9f;
  // Roof: a trapezoid above the walls, its front face lit, the ridge at the top.
  if (in_polygon(x, y, {left - 3, w * 0.3f, w * 0.7f, right + 3}, {wallTop + 2, h * 0.12f, h * 0.12f, wallTop + 2})) {
    const bool tiles = std::fmod(y, 4.0f) < 1;
    return lit(kRoof, (tiles ? 0.8f : 1.0f) + 0.2f * (1 - x / w));
  }
  if (x >= left && x <= right && y >= wallTop && y <= base) {
    const float doorLeft = w * 0.44f, doorRight = w * 0.56f;
    // Door and windows must be tested before the plaster, which would otherwise cover them.
    if (x >= doorLeft && x <= doorRight && y >= base - h * 0.22f) return lit(kWood, 0.7f);
    const bool window = (std::fabs(x - w * 0.25f) < w * 0.06f || std::fabs(x - w * 0.75f) < w * 0.06f) &&
                        y > wallTop + h * 0.08f && y < wallTop + h * 0.2f;
    if (window) return kDark;
    return lit(kPlaster, 1.05f - 0.25f * (x - left) / (right - left));
  }
  return std::nullopt;
}

std::optional<Rgb> banner(float x, float y, float w, float h, int frame) {
  if (near_segment(x, y, 3, h - 6, 3, 2, 1.0f)) return lit(kWood, 0.9f);
  // The wave moves the cloth up and down by at most 2 pixels and also shades its folds. A frame
  // shifts it by 1.6 radians, so four frames come close to a full turn.
  const float wave = std::sin(x * 0.7f + static_cast<float>(frame) * 1.6f) * 2;
  if (x > 4 && x < w - 1 && y > 3 + wave && y < h * 0.45f + wave) return lit(Rgb{40, 70, 190}, 1.0f + wave * 0.08f);
  return std::nullopt;
}

// A round stone tower: a cylinder lit from the left with crenels on top; `broken` cuts the top
// into a jagged edge.
std::optional<Rgb> tower(float x, float y, float w, float h, bool broken) {
  const float left = w * 0.15f, right = w * 0.85f, base = h - 6;
  float top = h * 0.12f;
  // The noise is taken at a fixed y of 0, so each column has one height and the broken edge is
  // jagged without leaving holes below it.
  if (broken) top = h * 0.35f + 6 * noise(3, x, 0, 4);
  if (x < left || x > right || y > base) return std::nullopt;
  const float across = (x - left) / (right - left);
  const bool crenel = !broken && y < top + 5 && std::fmod(x - left, 8.0f) >= 4;
  if (y < top || crenel) return std::nullopt;
  // Joints fall on every sixth row and every eighth column, with the columns moved by 4 in
  // alternate courses, as in laid stone.
  const bool joint = std::fmod(y, 6.0f) < 1 || std::fmod(x + (std::fmod(y, 12.0f) < 6 ? 0 : 4), 8.0f) < 1;
  const float light = 1.2f - 0.6f * across * across;
  if (!broken && std::fabs(x - w / 2) < 2.5f && y > h * 0.35f && y < h * 0.45f) return kDark;  // arrow slit
  return lit(kStone, joint ? light * 0.8f : light);
}

std::optional<Rgb> wall(float x, float y, float w, float h, bool crenels) {
  const float top = h * 0.3f, base = h - 6;
  if (y > base || y < top || x < 1 || x > w - 1) return std::nullopt;
  // Within the top 5 rows, the second half of every 10 pixels is left open as the gap between two
  // crenels.
  if (crenels && y < top + 5 && std::fmod(x, 10.0f) >= 5) return std::nullopt;
  const bool joint = std::fmod(y, 6.0f) < 1 || std::fmod(x + (std::fmod(y, 12.0f) < 6 ? 0 : 5), 10.0f) < 1;
  return lit(kStone, (joint ? 0.8f : 1.0f) * (1.05f - 0.15f * x / w));
}

std::optional<Rgb> gate(float x, float y, float w, float h, bool open) {
  const float base = h - 6, archTop = h * 0.35f;
  const bool pillar = (x < w * 0.22f || x > w * 0.78f) && y > h * 0.12f && y < base;
  if (pillar) return lit(kStone, x < w / 2 ? 1.1f : 0.85f);
  if (y > h * 0.12f && y < archTop && x >= w * 0.22f && x <= w * 0.78f) return lit(kStone, 0.95f);
  if (x >= w * 0.22f && x <= w * 0.78f && y >= archTop && y < base) {
    if (open) return kDark;
    const bool plank = std::fmod(x, 5.0f) < 1 || std::fabs(y - (archTop + base) / 2) < 1;
    return lit(kWood, plank ? 0.7f : 1.0f);
  }
  return std::nullopt;
}

std::optional<Rgb> well(float x, float y, float w, float h) {
  const float cx = w / 2, cy = h * 0.7f;
  // The water lies inside the ellipse of the stone ring, so it has to be tested first.
  if (in_ellipse(x, y, cx, cy - 2, w * 0.3f, h * 0.1f)) return Rgb{30, 50, 90};  // water inside
  if (in_ellipse(x, y, cx, cy, w * 0.42f, h * 0.2f) && y > cy - h * 0.1f) return lit(kStone, 1.1f - 0.4f * x / w);
  if (near_segment(x, y, w * 0.15f, cy, w * 0.15f, h * 0.15f, 1.2f) ||
      near_segment(x, y, w * 0.85f, cy, w * 0.85f, h * 0.15f, 1.2f))
    return lit(kWood, 0.9f);
  if (in_polygon(x, y, {w * 0.05f, cx, w * 0.95f}, {h * 0.2f, 1, h * 0.2f})) return lit(kRoof, 1.1f - 0.3f * x / w);
  return std::nullopt;
}

std::optional<Rgb> rubble(float x, float y, float w, float h) {
  for (int k = 0; k < 5; ++k) {
    // Five stones stand from 0.15 to 0.83 of the width, alternately higher and lower and in three
    // sizes; where two overlap, the one further left is in front.
    const float cx = w * (0.15f + 0.17f * static_cast<float>(k)), cy = h * (0.6f + 0.08f * static_cast<float>(k % 2));
    const float r = w * (0.1f + 0.03f * static_cast<float>(k % 3));
    if (in_ellipse(x, y, cx, cy, r, r * 0.7f)) return lit(kStone, round_light(x, y, cx, cy, r, r * 0.7f));
  }
  return std::nullopt;
}

}  // namespace

Canvas object_picture(const ObjectDef& o, int frame) {
  const auto w = static_cast<float>(o.width), h = static_cast<float>(o.height);
  Canvas c(o.width, o.height);
  // The shadow goes down first so that the object is painted over it.
  c.shadow_ellipse(w / 2 + 2, h - 6, w * 0.45f, std::max(2.0f, h * 0.08f));
  Shape shape;
  switch (o.lib) {
    case ids::kPlainObjects[0]: shape = [=](float x, float y) { return boulder(x, y, w, h); }; break;
    case ids::kPlainObjects[1]: shape = [=](float x, float y) { return bush(x, y, w, h); }; break;
    case ids::kPlainObjects[2]: shape = [=](float x, float y) { return house(x, y, w, h); }; break;
    case ids::kAnimatedObject: shape = [=](float x, float y) { return banner(x, y, w, h, frame); }; break;
    case ids::kPartedObject:
    case ids::kPartedObject + 1: shape = [=](float x, float y) { return tower(x, y, w, h, false); }; break;
    case ids::kPartedObject + 2:
    case ids::kFootprintObject: shape = [=](float x, float y) { return wall(x, y, w, h, true); }; break;
    case ids::kPartedObject + 3: shape = [=](float x, float y) { return tower(x, y, w, h, true); }; break;
    case ids::kPartedObject + 4: shape = [=](float x, float y) { return rubble(x, y, w, h); }; break;
    case ids::kGateObject:
    case ids::kGateObject + 1:
      // The first gate number is the closed gate, the next one the open gate.
      shape = [=, open = o.lib != ids::kGateObject](float x, float y) { return gate(x, y, w, h, open); };
      break;
    case ids::kCellBoundObject: shape = [=](float x, float y) { return well(x, y, w, h); }; break;
    default: shape = [=](float x, float y) { return boulder(x, y, w, h); }; break;
  }
  c.paint(shape);
  return c;
}

std::vector<uint8_t> object_sprite(const ObjectDef& o, int frame, BankSet& banks) {
  // The object's place in the catalogue chooses its bank, so its frames share one set of colours.
  // Reordering the catalogue moves the banks, and an object that is not listed gets the place
  // after the last entry.
  int order = 0;
  for (const ObjectDef& d : testdata::dataset::object_catalogue()) {
    if (d.lib == o.lib) break;
    ++order;
  }
  return encode_sprite(object_picture(o, frame), o.width / 2, o.height - 6, kFirstObjectBank + order, banks);
}

}  // namespace demodata
