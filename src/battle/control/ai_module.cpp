/*
 * Works out where a computer player's troops should face and orders it through controlHooks. Step
 * works only while status is 0 or 2: UpdateFronts averages the visible figures into two centres
 * and front directions, ScanGoalTiles rebuilds both structure lists for the side of the first
 * listed troop, then the living troops get their facing and status becomes 1. SetMode with a
 * different mode puts status back to 0, which lets the next Step work. Troops are kept as table
 * indices, so each working step checks them against the troop table again.
 */
#include "battle/control/ai_module.h"

#include <algorithm>
#include <cstring>

#include "battle/control/hooks.h"
#include "battle/control/player_table.h"
#include "battle/control/tile_properties.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

// The troop's byte that counts the AI's actions since the last step.
uint8_t& ai_action_counter(Troop& t) { return t.aiValue480; }

// Modes whose troops the step does not turn toward the goal.
bool keeps_own_facing(int mode) { return mode == 2 || mode == 4 || mode == 13; }

// Column and row of a troop's first figure; false when it has none.
bool first_figure_cell(const Troop& t, int* col, int* row) {
  const int f = troop_member(t, 0);
  // Index 0 is no figure, and an index in range may still have no record; col and row then stay
  // untouched.
  if (f <= 0 || f >= kFigureSlots || !figures[f]) return false;
  *col = figures[f]->col;
  *row = figures[f]->row;
  return true;
}

// Sums and extremes of the figures of one pass over the sight map.
struct FrontScan {
  long sumCol = 0, sumRow = 0;
  int count = 0;
  int extremes[4][2];  // leftmost, rightmost, topmost, bottommost: column, row

  // Each extreme starts at the opposite edge so that figures replace it. On a map of 100 x 80 the
  // leftmost starts at 100, 40 and the rightmost at 0, 40; a first figure at 30, 50 becomes both.
  FrontScan() {
    extremes[0][0] = mapWidth, extremes[0][1] = mapHeight / 2;
    extremes[1][0] = 0, extremes[1][1] = mapHeight / 2;
    extremes[2][0] = mapWidth / 2, extremes[2][1] = mapHeight;
    extremes[3][0] = mapWidth / 2, extremes[3][1] = 0;
  }
  // The strict comparisons keep the earlier figure on a tie: after 12, 4 a figure at 12, 9 does
  // not become the leftmost.
  void add(int col, int row) {
    sumCol += col;
    sumRow += row;
    ++count;
    if (col < extremes[0][0]) extremes[0][0] = col, extremes[0][1] = row;
    if (col > extremes[1][0]) extremes[1][0] = col, extremes[1][1] = row;
    if (row < extremes[2][1]) extremes[2][0] = col, extremes[2][1] = row;
    if (row > extremes[3][1]) extremes[3][0] = col, extremes[3][1] = row;
  }
  // Centre and front direction; the middle of the map and direction 0 without figures.
  void result(int32_t* col, int32_t* row, int32_t* dir) const {
    // Also keeps the averages below from dividing by zero.
    if (count == 0) {
      *col = mapWidth / 2;
      *row = mapHeight / 2;
      *dir = 0;
      return;
    }
    *col = static_cast<int32_t>(sumCol / count);
    *row = static_cast<int32_t>(sumRow / count);
    // Ties go to the bottommost, then the topmost, then the rightmost, before the leftmost.
    int best = 3;
    // The front points from the centre to the extreme farthest from it. Figures at columns 10, 12
    // and 32 of one row have their centre at 18; the right end is 14 columns off, the left one 8,
    // so the front points right.
    int bestDistance = cell_distance(*col, *row, extremes[3][0], extremes[3][1]);
    for (int e = 2; e >= 0; --e) {
      const int d = cell_distance(*col, *row, extremes[e][0], extremes[e][1]);
      if (d > bestDistance) best = e, bestDistance = d;
    }
    *dir = hex_direction(*col, *row, extremes[best][0], extremes[best][1]);
  }
};

}  // namespace

CAiModule::CAiModule(int p) {
  // Clear zeroes player too, so the number has to be stored after it.
  Clear();
  player = p;
}

CAiModule::~CAiModule() {
  Clear();
  ownTiles.clear();
  otherTiles.clear();
}

// The two goal tile lists stay as they are; ScanGoalTiles empties each one when it rebuilds it.
void CAiModule::Clear() {
  troops.clear();
  mode = status = player = 0;
  goalCol = goalRow = enemyFrontDir = 0;
  ownCol = ownRow = ownFrontDir = 0;
}

void CAiModule::SetMode(int m) {
  if (m != mode) status = 0;
  mode = m;
}

void CAiModule::AddTroop(int troop) {
  AiTroopEntry e{};
  e.troop = static_cast<int16_t>(troop);
  troops.push_back(e);
}

void CAiModule::RemoveTroop(int troop) {
  auto it = std::find_if(troops.begin(), troops.end(), [troop](const AiTroopEntry& e) { return e.troop == troop; });
  if (it != troops.end()) troops.erase(it);
}

void CAiModule::UpdateFronts() {
  const int controller = player >= 0 && player < kPlayerSlots ? playerTable.players[player].controllerId : 0;
  const uint8_t* seen = controlHooks.visibilityMap(controller == kControllerLocal ? 0 : 1);
  FrontScan enemy, own;
  if (seen && mapCells) {
    for (int pass = 0; pass < 2; ++pass) {
      FrontScan& scan = pass == 0 ? enemy : own;
      for (int cell = 0; cell < mapCellCount; ++cell) {
        if (!seen[cell]) continue;
        for (int slot = 0; slot < kCellFigureSlots; ++slot) {
          const int f = mapCells[cell].figureSlots[slot];
          if (f <= 0 || f >= kFigureSlots || !figures[f]) continue;
          const int troop = figures[f]->troop;
          if (!troop_in_use(troop)) continue;
          const bool counts =
              pass == 0 ? playerTable.IsHostileToPlayer(player, troop) : playerTable.OwnsTroop(player, troop);
          if (counts) scan.add(figures[f]->col, figures[f]->row);
        }
      }
    }
  }
  // Without a sight map or map cells both scans are still empty, and both centres become the
  // middle of the map.
  enemy.result(&goalCol, &goalRow, &enemyFrontDir);
  own.result(&ownCol, &ownRow, &ownFrontDir);
}

int goal_tile_value(int structure, int troop, bool own) {
  if (structure < 1 || structure > 8190 || structure >= complexCount || !complexes) return 0;
  if (!troop_in_use(troop)) return 0;
  const Complex& c = complexes[structure];
  const int value = complex_ai_value(c);
  if (value == 0 || value > kLastAiValue) return 0;
  const bool sameSide = c.complexSide == troops[troop]->side;
  // With own false, a structure of side 2 counts for a troop of side 1, and one of side 1 gives 0.
  return sameSide == own ? value : 0;
}

void CAiModule::ScanGoalTiles(int troop, bool own) {
  std::vector<GoalTile>& list = own ? ownTiles : otherTiles;
  list.clear();
  if (!cellAreas) return;
  for (int row = 0; row < mapHeight; ++row) {
    // Visits every second column, shifted by one in odd rows: 0, 2, 4 in row 0 and 1, 3, 5 in row
    // 1.
    for (int col = row & 1; col < mapWidth; col += 2) {
      const int structure = cellAreas[row * mapWidth + col].complexRef & kComplexNone;
      if (structure == kComplexNone || goal_tile_value(structure, troop, own) == 0) continue;
      // A structure that covers several cells is listed once, in the order its first cell is met
      // from the top row down.
      const bool listed =
          std::any_of(list.begin(), list.end(), [structure](const GoalTile& g) { return g.structure == structure; });
      if (listed) continue;
      GoalTile g{};
      g.structure = static_cast<int16_t>(structure);
      g.troopA = kNoGoalTroop;
      g.troopB = kNoGoalTroop;
      list.push_back(g);
    }
  }
}

void CAiModule::Step() {
  if (status != 0 && status != 2) return;
  UpdateFronts();
  if (!troops.empty()) {
    ScanGoalTiles(troops.front().troop, true);
    ScanGoalTiles(troops.front().troop, false);
  }
  if (goalCol == 0 && goalRow == 0) {
    const std::vector<GoalTile>& tiles = !otherTiles.empty() ? otherTiles : ownTiles;
    // Status keeps its value here, so the next step tries again.
    if (tiles.empty()) return;
    const int structure = tiles.front().structure;
    if (structure >= 0 && structure < complexCount && complexes) {
      goalCol = complexes[structure].anchorCol;
      goalRow = complexes[structure].anchorRow;
    }
  }
  for (const AiTroopEntry& entry : troops) {
    const int index = entry.troop;
    if (!troop_alive_now(index)) continue;
    Troop& t = *::troops[index];  // the troop table, not the member list
    // Comes before the mode check, so a troop that is left alone has its count reset too.
    ai_action_counter(t) = 0;
    const int own = t.aiStance;
    if (own >= kAiModeLeftAlone) continue;
    // A troop's own mode goes before the module's; 0 means it has none.
    const int effective = own != 0 ? own : mode;
    int col = 0, row = 0;
    if (!first_figure_cell(t, &col, &row)) continue;
    // Stays -1 when no case below chooses a direction, and the troop then gets no order.
    int facing = -1;
    if (!keeps_own_facing(effective)) {
      facing = direction_from_vector(col, row, goalCol, goalRow);
    } else if (mode == 4) {
      // The ends are swapped: the vector runs from the goal to the troop, so it faces away from
      // the goal.
      facing = direction_from_vector(goalCol, goalRow, col, row);
    } else if (mode == 13) {
      // Faces outward from the army's own centre: with the centre at 20, 20, a troop at 26, 20
      // looks toward the higher columns.
      facing = direction_from_vector(ownCol, ownRow, col, row);
    }
    // Passes the troop's present formation and its first figure's cell, so the facing is the new
    // part of the order.
    if (facing >= 0) controlHooks.setFormation(index, t.formation, facing, col, row, 0);
  }
  status = 1;
}
