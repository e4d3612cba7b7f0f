#include "demodata/demo_levels.h"

#include <algorithm>
#include <cmath>

#include "data/destructible_rows.h"
#include "demodata/canvas.h"
#include "demodata/elite_units.h"
#include "editor/formation_layout.h"
#include "testdata/battle_dataset.h"
#include "testdata/editor_dataset.h"

namespace demodata {

namespace {

namespace ids = testdata::ids;

// The levels' tile list: the graphic word of a cell is its index here.
enum Ground : uint16_t { grass, meadow, forest, road, shore, water, deepWater, rock, hills, ford, bridge, earth };
constexpr int16_t kTileList[] = {ids::kFirstTerrainTile + 0,  ids::kFirstTerrainTile + 1,  ids::kFirstTerrainTile + 6,
                                 ids::kFirstTerrainTile + 11, ids::kFirstTerrainTile + 3,  ids::kFirstTerrainTile + 2,
                                 ids::kFirstTerrainTile + 25, ids::kFirstTerrainTile + 10, ids::kFirstTerrainTile + 24,
                                 ids::kFirstTerrainTile + 22, ids::kFirstTerrainTile + 13, ids::kFirstTerrainTile + 4};
// Cell terrain codes the troops move by: open ground, and water nobody wades.
constexpr int8_t kOpenGround = 0;
constexpr int8_t kDeepWater = 10;

// The object list: boulder, bush, house, ruined tower, then the tower and the wall of the small
// fort, which the game's destructible rows know; an empty entry for the rubble they leave (the
// level load adds the remains of the destructible objects). Their map object kinds.
static_assert(objset::kTower == ids::kPartedObject && objset::kTowerWall == ids::kPartedObject + 2 &&
              objset::kTowerRuin == ids::kPartedObject + 3 && objset::kRubble == ids::kPartedObject + 4 &&
              objset::kBush == ids::kPlainObjects[1]);
constexpr int16_t kObjectList[] = {ids::kPlainObjects[0],
                                   ids::kPlainObjects[1],
                                   ids::kPlainObjects[2],
                                   ids::kPartedObject + 3,
                                   objset::kTower,
                                   objset::kTowerWall,
                                   -1};
constexpr uint8_t kObjectKinds[] = {3, 4, 3, 3, 0, 0};
enum FortObject : int16_t { fortTower = 4, fortWall = 5 };
// The fort: a tower with two wall pieces on each side, in a row of the west.
constexpr int kFortCells = 5;

struct Dice {
  uint32_t state;
  int below(int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
  }
};

// The ground at (col, row): noise decides meadow, forest, hills and rock, a road runs along the
// middle row, the river (with its shore, its ford and its bridge) down the middle column.
Ground ground_at(const DemoLevel& l, int col, int row) {
  const auto x = static_cast<float>(col), y = static_cast<float>(row);
  const int midRow = l.height / 2, midCol = l.width / 2;
  if (l.river) {
    const int bend = static_cast<int>(std::lround(2 * std::sin(y * 0.25f)));
    const int d = std::abs(col - (midCol + bend));
    if (d <= 1) {
      if (row == midRow) return bridge;
      if (std::abs(row - l.height / 4) <= 1) return ford;
      return d == 0 ? deepWater : water;
    }
    if (d == 2) return shore;
  }
  if (row == midRow || (row == midRow + 1 && col % 2 == 0)) return road;
  const float wood = noise(l.seed * 7 + 1, x, y, 6);
  const float height = noise(l.seed * 7 + 2, x, y, 8);
  // The armies' fronts stay open ground.
  const bool front = std::abs(col - midCol) <= 6;
  if (!front && wood > 0.68f) return forest;
  if (height > 0.74f) return height > 0.84f ? rock : hills;
  if (!l.river && noise(l.seed * 7 + 3, x, y, 5) > 0.85f) return water;
  const float meadowNoise = noise(l.seed * 7 + 4, x, y, 4);
  return meadowNoise > 0.6f ? meadow : meadowNoise < 0.12f ? earth : grass;
}

bool walkable(Ground g) { return g != water && g != deepWater; }

// More figures than any unit type has: every troop comes at its type's full strength, as the editor
// places it.
constexpr int kWholeTroop = 8;

// Stands the troop's figures where the game puts a troop that the editor placed with its anchor on
// the troop's deploy cell: the editor's wedge turned to the troop's facing, moved by the game's
// loader so that the leader stands on the anchor (odd row shifts keep the hex columns).
void stand_in_wedge(testdata::LevelTroop& t) {
  const int n = static_cast<int>(t.figures.size());
  Troop layout{};
  layout.figureCount = static_cast<uint8_t>(n);
  for (int i = 0; i < n; ++i) layout.figureList[i] = static_cast<uint16_t>(i);
  std::vector<Figure> places(static_cast<size_t>(n));
  layout_formation(layout, places, kDemoTroopFormation);
  rotate_formation(layout, places, t.troop.facing);
  const Figure& leader = places.front();
  const int dr = t.troop.deployRow - leader.row;
  const bool oddShift = (dr & 1) != 0;
  const int dc = t.troop.deployCol - leader.col + ((leader.row & 1) && oddShift ? 1 : 0);
  for (int i = 0; i < n; ++i) {
    const Figure& p = places[static_cast<size_t>(i)];
    Figure& f = t.figures[static_cast<size_t>(i)];
    f.col = static_cast<int16_t>(p.col + dc - ((p.row & 1) && oddShift ? 1 : 0));
    f.row = static_cast<int16_t>(p.row + dr);
    f.facing = p.facing;
  }
}

// Moves a troop and its figures `rows` rows down (an even number, so the columns stay).
void shift_troop(testdata::LevelTroop& t, int rows) {
  t.troop.deployRow = static_cast<uint16_t>(t.troop.deployRow + rows);
  for (Figure& f : t.figures) f.row = static_cast<int16_t>(f.row + rows);
}

}  // namespace

// The deployment screen shows a level's whole map at 8 pixels a column and 7 a row in a map area of
// 531 x 360 pixels, and keeps its view inside the map: a level of fewer than 67 columns or 53 rows
// would leave the area black round it.
std::vector<DemoLevel> demo_levels() {
  return {
      {"0_Uebung.gh2", "\334bung", 68, 54, false, 2, 3},  {"Grenzland.gh2", "Grenzland", 68, 54, false, 3, 1},
      {"Flussufer.gh2", "Flussufer", 68, 54, true, 3, 2}, {"1_1.gh2", "Feldzug", 100, 100, false, 8, 5},
      {"Mu_Duell.gh2", "Duell", 68, 54, false, 4, 4},     {"Hochebene.gh2", "Hochebene", 72, 56, false, 3, 6},
      {"Steinfurt.gh2", "Steinfurt", 70, 54, true, 3, 7}, {"Waldrand.gh2", "Waldrand", 68, 54, false, 2, 8},
  };
}

testdata::LevelRecipe demo_level_recipe(const DemoLevel& l) {
  testdata::BattleLevelOptions o;
  o.width = l.width;
  o.height = l.height;
  o.seed = l.seed;
  o.troopsPerSide = l.troopsPerSide;
  o.figuresPerTroop = kWholeTroop;
  o.gap = l.river ? 8 : 6;
  o.typesPerRealm = true;
  o.cavalry = true;
  testdata::LevelRecipe r = testdata::battle_level_recipe(o);
  for (testdata::LevelTroop& t : r.troops) stand_in_wedge(t);
  add_elite_troops(r);
  r.name = l.name;
  r.tileIds.assign(std::begin(kTileList), std::end(kTileList));
  r.objectIds.assign(std::begin(kObjectList), std::end(kObjectList));
  r.objects.clear();

  // The armies stand around the middle rows.
  int lastRow = 0;
  for (const testdata::LevelTroop& t : r.troops)
    for (const Figure& f : t.figures) lastRow = std::max<int>(lastRow, f.row);
  const int down = std::max(0, (l.height - lastRow - 2) / 2 - 1) & ~1;
  std::vector<bool> taken(static_cast<size_t>(l.width) * l.height);
  for (testdata::LevelTroop& t : r.troops) {
    shift_troop(t, down);
    for (auto [col, row] : troop_cells(t))
      if (col >= 0 && row >= 0 && col < l.width && row < l.height)
        taken[static_cast<size_t>(row) * l.width + col] = true;
  }

  Dice dice{l.seed * 2654435761u + 7};
  for (int row = 0; row < l.height; ++row) {
    for (int col = 0; col < l.width; ++col) {
      const size_t at = static_cast<size_t>(row) * l.width + col;
      MapCell& c = r.cells[at];
      Ground g = ground_at(l, col, row);
      if (taken[at] && !walkable(g)) g = l.river ? ford : grass;
      c.graphic = g;
      c.terrain = walkable(g) ? kOpenGround : kDeepWater;
      c.firstObject = 0;
      // Objects on free dry cells off the road: bushes in and by the forest, boulders on hills
      // and rock, now and then a house or a ruined tower.
      if (taken[at] || !walkable(g) || g == road || g == bridge || g == ford) continue;
      int which = -1;
      const int roll = dice.below(100);
      if (g == forest && roll < 30) which = 1;
      if ((g == hills || g == rock) && roll < 25) which = 0;
      if ((g == grass || g == meadow) && roll < 3) which = roll < 2 ? 1 : 0;
      if ((g == grass || g == earth) && roll == 97 && std::abs(row - l.height / 2) <= 3) which = 2;
      if (g == earth && roll == 98) which = 3;
      if (which < 0) continue;
      testdata::LevelObjectRecord rec;
      rec.type = kObjectKinds[which];
      rec.graphic = static_cast<int16_t>(which);
      rec.params[1] = static_cast<uint8_t>(dice.below(10));
      rec.params[2] = static_cast<uint8_t>(dice.below(10));
      if (r.objects.empty()) r.objects.push_back(testdata::LevelObjectRecord{});
      c.firstObject = static_cast<uint16_t>(r.objects.size());
      r.objects.push_back(rec);
    }
  }
  // The fort stands on free dry cells only, in front of what the dice put there: in the first row
  // from a quarter down whose fort cells are all free, so every level has its whole fort.
  const auto free_at = [&](int row, int col) {
    const size_t at = static_cast<size_t>(row) * l.width + col;
    return !taken[at] && walkable(static_cast<Ground>(r.cells[at].graphic.get()));
  };
  int fortRow = l.height / 4 + 3;
  for (int row = fortRow; row < l.height; ++row) {
    bool whole = true;
    for (int k = 0; k < kFortCells && whole; ++k) whole = free_at(row, 3 + k);
    if (whole) {
      fortRow = row;
      break;
    }
  }
  for (int k = 0; k < kFortCells; ++k) {
    const int col = 3 + k;
    const size_t at = static_cast<size_t>(fortRow) * l.width + col;
    if (!free_at(fortRow, col)) continue;
    testdata::LevelObjectRecord rec;
    rec.type = kObjectKinds[k == kFortCells / 2 ? fortTower : fortWall];
    rec.graphic = k == kFortCells / 2 ? fortTower : fortWall;
    rec.next = r.cells[at].firstObject;
    if (r.objects.empty()) r.objects.push_back(testdata::LevelObjectRecord{});
    r.cells[at].firstObject = static_cast<uint16_t>(r.objects.size());
    r.objects.push_back(rec);
  }
  return r;
}

}  // namespace demodata
