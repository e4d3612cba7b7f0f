// Small battle maps drawn as text for the path search and sight tests, with the work maps, the view
// maps and the play area of a running battle.
//
// Legend: '.' open ground, '1'..'9' open ground of that elevation, '#' impassable (NO_GO), 'F'
// forest, 'W' wall, 'G' gate, 'R' ramp, 'C' cave, 'S' solid wall, 'B' bridge, '~' ford, 'D' deep
// water, 'T' hard going (cost 22), 'Z' an unknown terrain code that costs nothing.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/play_area.h"
#include "base/reset.h"
#include "base/shared_flags.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/sight.h"
#include "troop_fixture.h"

class HexMapTest : public TroopTablesTest {
 protected:
  gh2test::ResetState baseState{reset_base_state};

  void load_map(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    cells_.assign(static_cast<size_t>(width * height), MapCell{});
    areas_.assign(cells_.size(), CellArea{});
    distance_.assign(cells_.size(), 0xffff);
    backDirs_.assign(cells_.size(), 0);
    marks_.assign(cells_.size(), 0);
    visits_.assign(cells_.size() * 2, 0);
    view0_.assign(cells_.size(), 0);
    view1_.assign(cells_.size(), 0);
    for (int r = 0; r < height; ++r)
      for (int c = 0; c < width; ++c) {
        MapCell& m = cells_[static_cast<size_t>(r * width + c)];
        const char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
        m.terrain = static_cast<int8_t>(terrain_of(ch));
        m.elevation = static_cast<int8_t>(ch >= '1' && ch <= '9' ? ch - '0' : 0);
      }
    mapCells = cells_.data();
    cellAreas = areas_.data();
    mapWidth = width;
    mapHeight = height;
    mapCellCount = width * height;
    fill_hex_neighbour_delta(width);
    pathDistanceMap = distance_.data();
    pathBackDirs = backDirs_.data();
    pathMarks = marks_.data();
    pathVisitMap = visits_.data();
    workMapCells = mapCellCount;
    visibilityMaps[0] = view0_.data();
    visibilityMaps[1] = view1_.data();
    set_play_area(0, 0, width, height);
    gameMode.store(GM_BATTLE);
  }

  // An open map of the size.
  void open_map(int width, int height) { load_map(std::vector<std::string>(height, std::string(width, '.'))); }

  static int terrain_of(char ch) {
    switch (ch) {
      case '#': return 17;
      case 'F': return 6;
      case 'W': return 19;
      case 'G': return 21;
      case 'R': return 22;
      case 'C': return 20;
      case 'S': return 24;
      case 'B': return 26;
      case '~': return 9;
      case 'D': return 10;
      case 'T': return 15;
      case 'Z': return 30;
      default: return 0;
    }
  }

  void set_play_area(int firstCol, int firstRow, int lastCol, int lastRow) {
    playArea[PA_FIRST_COL] = firstCol;
    playArea[PA_FIRST_ROW] = firstRow;
    playArea[PA_LAST_COL] = lastCol;
    playArea[PA_LAST_ROW] = lastRow;
  }

  int cell(int col, int row) const { return row * mapWidth + col; }
  MapCell& at(int col, int row) { return mapCells[cell(col, row)]; }
  void set_area(int col, int row, int bits) { cellAreas[cell(col, row)].areaBits = static_cast<uint16_t>(bits); }
  uint8_t seen(int map, int col, int row) const { return visibilityMaps[map][cell(col, row)]; }
  int seen_count(int map) const {
    int n = 0;
    for (int i = 0; i < mapCellCount; ++i) n += visibilityMaps[map][i] != 0;
    return n;
  }

  // A troop whose figures stand in the first free slots of their cells, facing east, height 2.
  Troop* place_troop(int slot, const std::vector<std::pair<int, int>>& where, int first, int controller = 1) {
    Troop* t = make_troop(slot, where, first);
    t->controller = static_cast<uint8_t>(controller);
    t->owner = static_cast<uint8_t>(controller == 1 ? 0 : 1);
    t->targetTroop = -1;
    t->unitKind = 20;
    for (size_t i = 0; i < where.size(); ++i) {
      const int f = first + static_cast<int>(i);
      figures[f]->height = 2;
      figures[f]->facing = 2;
      figures[f]->cell = cell(where[i].first, where[i].second);
      MapCell& m = at(where[i].first, where[i].second);
      for (le16& s : m.figureSlots)
        if (s == 0) {
          s = static_cast<uint16_t>(f);
          break;
        }
    }
    return t;
  }

  FigureMotion& motion(int figure) { return *figureMotions[figure]; }

 private:
  std::vector<MapCell> cells_;
  std::vector<CellArea> areas_;
  std::vector<uint16_t> distance_;
  std::vector<uint8_t> backDirs_;
  std::vector<uint8_t> marks_;
  std::vector<uint8_t> visits_;
  std::vector<uint8_t> view0_;
  std::vector<uint8_t> view1_;
};
