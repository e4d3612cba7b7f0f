/*
 * Builds two map descriptions in memory: one of any size filled from a seeded generator, and one
 * fixed 40 x 30 map laid out by hand. Both write cells through the same small helpers and append
 * byte code to the map's event list, while cells and troops refer to an event by its index there.
 * An index is therefore fixed by the order of the appends. In the hand-made map the base terrain
 * goes in first, because later steps overwrite parts of it.
 */
#include "testdata/large_document.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "testdata/editor_dataset.h"

namespace testdata {

namespace {

// splitmix64: the same numbers on every platform.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint32_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
  }
  // n must be above 0, since it is the divisor; the result is 0 to n - 1.
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
  // Both ends are included: between(1, 3) calls below(3) and gives 1, 2 or 3.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }

 private:
  uint64_t state_;
};

// Event code: each instruction an opcode and int16 operands, then the ending byte 0.
std::vector<uint8_t> event_code(std::initializer_list<std::pair<uint8_t, std::initializer_list<int>>> ops) {
  // Operands go in low byte first, so {kOpenDoor, {5, 3}} becomes 46, 5, 0, 3, 0, 0, the last 0
  // being the end.
  std::vector<uint8_t> code;
  for (const auto& [op, operands] : ops) {
    code.push_back(op);
    for (int v : operands) {
      code.push_back(static_cast<uint8_t>(v));
      code.push_back(static_cast<uint8_t>(v >> 8));
    }
  }
  code.push_back(0);
  return code;
}

constexpr uint8_t kGoto = 1, kDir = 7, kUnlockDoor = 44, kOpenDoor = 46, kWait = 106;

void set_terrain_tile(MapCell& cell, int terrain, int height) {
  cell.tile = static_cast<int16_t>(ids::kFirstTerrainTile + terrain);
  cell.terrainType = static_cast<uint8_t>(terrain);
  cell.height = static_cast<int16_t>(height);
  cell.flammability = static_cast<uint8_t>(terrain % 8);
}

// Fills the next free slot of the parallel object arrays, which share one index. The caller must
// leave room, as the count is not checked here.
void add_object(MapCell& cell, int lib, int x, int y, int hitPoints = -1) {
  const size_t i = cell.objectCount++;
  cell.objects[i] = static_cast<int16_t>(lib);
  cell.objectX[i] = static_cast<int16_t>(x);
  cell.objectY[i] = static_cast<int16_t>(y);
  cell.objectHitPoints[i] = static_cast<int16_t>(hitPoints);
}

void add_overlay(MapCell& cell, int lib) { cell.overlays[cell.overlayCount++] = static_cast<int16_t>(lib); }

constexpr int kLargeObjects[] = {ids::kPlainObjects[0], ids::kPlainObjects[1], ids::kPlainObjects[2],
                                 ids::kAnimatedObject,  ids::kPartedObject,    ids::kGateObject,
                                 ids::kFootprintObject, ids::kCellBoundObject};

// The first draw covers plain terrains and tile sets in one range: a pick equal to kTerrainTypes
// gives set 1 and tile 100, the next gives set 2 and tile 200. Every draw advances the shared
// generator, so adding or removing one changes all the cells that follow.
void fill_large_cell(MapCell& cell, Rng& rng) {
  const int pick = rng.below(ids::kTerrainTypes + ids::kTileSets);
  if (pick < ids::kTerrainTypes) {
    set_terrain_tile(cell, pick, rng.below(4));
  } else {
    const int set = pick - ids::kTerrainTypes + 1;
    cell.tile = static_cast<int16_t>(100 * set);
    cell.terrainType = set == 1 ? 1 : 3;
    cell.flammability = 2;
  }
  if (rng.below(3) == 0) {
    const int set = 1 + rng.below(ids::kTileSets);
    for (int n = rng.between(1, 2); n > 0; --n) add_overlay(cell, 100 * set + rng.between(1, 24));
  }
  if (rng.below(4) == 0) {
    for (int n = rng.between(1, 3); n > 0; --n) {
      const int lib = kLargeObjects[rng.below(static_cast<int>(std::size(kLargeObjects)))];
      add_object(cell, lib, rng.between(-12, 12), rng.between(-8, 8), rng.below(4) == 0 ? rng.between(5, 90) : -1);
    }
    // At least one object was added above, so slot 0 is filled. The phase depends on that first
    // object alone; a parted object in a later slot does not set it.
    if (cell.objects[0] == ids::kPartedObject && rng.below(2) == 0) cell.objectPhase = 2;
  }
}

}  // namespace

MapDescription make_large_document(int width, int height, uint32_t seed) {
  MapDescription d(width, height);
  Rng rng(seed);
  for (MapCell& cell : d.cells) fill_large_cell(cell, rng);

  // Spreads door events evenly: 200 x 200 cells give a stride of 400, starting at cell 200, hence
  // 100 events. The minimum of 1 keeps the loop advancing on maps under 100 cells.
  const size_t stride = std::max<size_t>(1, d.cells.size() / 100);
  for (size_t i = stride / 2; i < d.cells.size(); i += stride) {
    MapCell& cell = d.cells[i];
    const int c = static_cast<int>(i % width), r = static_cast<int>(i / width);
    // Taken before the append, so it is the index the new event is about to get.
    cell.tileEvent = static_cast<int16_t>(d.events.size());
    d.events.push_back(event_code({{kOpenDoor, {c, r}}}));
  }

  // Anchors on a 20 x 20 grid, column by column.
  for (int i = 0; i < 20; ++i) {
    // The middle of each twentieth of the width: for 200 columns 5, 15, up to 195. Below 20
    // columns the integer division repeats values, which the checks below filter out.
    const int c = (2 * i + 1) * width / 40;
    for (int j = 0; j < 20; ++j) {
      const int r = (2 * j + 1) * height / 40;
      // A cheap look at the last troop before the full search; together they keep one troop per
      // cell.
      if (!d.troops.empty() && d.troops.back().column == c && d.troops.back().row == r) continue;
      if (std::any_of(d.troops.begin(), d.troops.end(), [&](const MapTroop& t) { return t.column == c && t.row == r; }))
        continue;
      MapTroop t;
      // Counts troops placed, not grid points, so skipped duplicates leave no gap in the slots.
      const int k = static_cast<int>(d.troops.size());
      t.column = c;
      t.row = r;
      t.unitType = k % ids::kArchiveUnitTypes;
      t.slot = k;
      t.facing = k % 6;
      t.realm = static_cast<uint8_t>(1 + k % 11);
      t.level = static_cast<uint8_t>(1 + k % 3);
      if (k % 10 == 0) {
        t.event = static_cast<int>(d.events.size());
        d.events.push_back(event_code({{kGoto, {c, std::min(r + 3, height - 1)}}, {kWait, {2}}}));
      }
      d.troops.push_back(t);
    }
  }
  // The sharp s is a single byte. An octal escape ends after three digits, whereas a hex one would
  // also swallow the "e".
  d.levelName = "Gro\337e Karte";
  return d;
}

MapDescription make_sample_document() {
  MapDescription d(40, 30);
  for (int r = 0; r < d.height; ++r) {
    for (int c = 0; c < d.width; ++c) {
      // A disc around (30, 20): (34, 21) gives 17 and is water, (34, 22) gives 20 and is not.
      const bool lake = (c - 30) * (c - 30) + (r - 20) * (r - 20) < 20;
      set_terrain_tile(d.cell(c, r), lake ? 2 : r < 3 ? 6 : 0, lake ? 0 : (c + r) % 3);
      if (c < 5 && r < 5) d.cell(c, r).areaMask = 1;
      if (c >= 35 && r >= 25) d.cell(c, r).areaMask = 2;
    }
  }
  // A three-piece tile placed on (5, 5) to (7, 5): further pieces store the negated number.
  for (int k = 0; k < 3; ++k) {
    MapCell& cell = d.cell(5 + k, 5);
    // The three cells hold N, -N, -N, with x offsets 0, -42 and -84 leading back to the first
    // piece.
    cell.tile = static_cast<int16_t>(k == 0 ? ids::kThreePieceTile : -ids::kThreePieceTile);
    cell.groupId = 1;
    cell.groupOffsetX = static_cast<int16_t>(-42 * k);
    cell.pieceOffset = k;
    cell.terrainType = 11;
  }
  // Two tile sets side by side; the set-2 column facing set 1 carries a set-1 transition (slot 10).
  for (int r = 10; r < 16; ++r) {
    for (int c = 10; c < 20; ++c) d.cell(c, r).tile = static_cast<int16_t>(c < 15 ? 100 : 200);
    add_overlay(d.cell(15, r), 110);
  }
  MapCell& tower = d.cell(20, 8);
  add_object(tower, ids::kPartedObject, 0, 0, 40);
  tower.objectPhase = 2;
  MapCell& gate = d.cell(22, 12);
  add_object(gate, ids::kGateObject, 0, 0);
  gate.objectFlags = 1;
  // The event list is still empty here, so the unlock event appended next gets index 0. An event
  // added earlier would break this link.
  gate.tileEvent = 0;
  d.events.push_back(event_code({{kUnlockDoor, {22, 12}}}));
  add_object(d.cell(25, 4), ids::kFootprintObject, 0, 0);
  for (int c = 24; c <= 26; ++c) d.cell(c, 4).terrainOverride = 20;
  add_object(d.cell(8, 20), ids::kPlainObjects[0], -6, 4);
  add_object(d.cell(8, 20), ids::kPlainObjects[1], 8, -3);
  add_object(d.cell(9, 22), ids::kAnimatedObject, 0, 0);
  d.cell(12, 12).effect = 1;
  d.cell(13, 12).effect = 2;
  MapCell& directed = d.cell(14, 14);
  directed.effect = ids::kDirectedEffect;
  directed.effectParamHigh = 3;
  directed.effectParamLow = 2;

  // Slots deliberately not in the order of the anchors.
  const int units[6][4] = {{30, 12, 0, 2},
                           {3, 3, ids::kHeroUnit, -1},
                           {12, 24, ids::kEightDirectionUnit, 1},
                           {18, 6, 5, -1},
                           {26, 26, ids::kSharedAnimationUnits[0], -1},
                           {28, 26, ids::kSharedAnimationUnits[1], -1}};
  // The columns of the table are column, row, unit type and event choice: -1 for none, 2 for go
  // and wait, anything else for a direction. Troops 0 and 2 thus get events 1 and 2, after the
  // gate's event 0.
  for (int k = 0; k < 6; ++k) {
    MapTroop t;
    t.column = units[k][0];
    t.row = units[k][1];
    t.unitType = units[k][2];
    t.slot = k;
    t.formation = k == 0 ? 2 : 4;
    t.facing = k % 6;
    t.realm = k < 3 ? 1 : 4;
    t.name = k == 1 ? "Hauptmann Brandt" : "";
    t.aiMode = k < 3 ? 0 : 1;
    t.item = k == 1 ? 1 : 0;
    t.campaignFlags = k == 1 ? 0x80 : 0;
    t.level = k == 1 ? 2 : 1;
    if (units[k][3] >= 0) {
      t.event = static_cast<int>(d.events.size());
      d.events.push_back(units[k][3] == 2 ? event_code({{kGoto, {30, 10}}, {kWait, {1}}}) : event_code({{kDir, {3}}}));
    }
    d.troops.push_back(t);
  }

  d.levelName = "Beispielkarte";
  d.generalDescription = "Die Orks haben den Wachturm besetzt.";
  d.specialDescription = "Halte das Tor.";
  // The low four bits hold the realm, the next four the area: 0x11 here and 0x24 below. They match
  // realms 1 and 4 of the troops and the area masks 1 and 2 set in the corners.
  d.mission[9] = 1 | 1 << 4;   // party 1: Empire, area 1
  d.mission[10] = 4 | 2 << 4;  // party 2: Orcs, area 2
  d.mission[358] = 1;          // one primary condition for party 1: kind 0
  d.victoryTexts[victory_text_index(0, 0, 0, 0)] = "Besiege alle Orks";
  d.victoryTexts[victory_text_index(0, 0, 0, 1)] = "Die Orks sind geschlagen.";
  d.microcode = "ZEIT: 1200\r\n";
  return d;
}

}  // namespace testdata
