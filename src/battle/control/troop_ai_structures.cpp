// The structure modes of the troop AI: holding the own side's structures (5) and besieging the
// other sides' (6), over the module's goal-tile lists. A tile's status and troop slots keep the
// progress: 1 a troop is on its way, 2 it is in place or bombarding, 3 a breach is being held.
#include <algorithm>

#include "battle/control/attack_orders.h"
#include "battle/control/hooks.h"
#include "battle/control/random_draw.h"
#include "battle/control/siege.h"
#include "battle/control/tile_properties.h"
#include "battle/control/troop_ai.h"
#include "battle/control/troop_ai_steps.h"
#include "battle/troops/battle_group_scan.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/ranged_handlers.h"
#include "battle/troops/structure_damage.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_alive.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_values.h"

namespace {

constexpr uint8_t kTileFree = 0, kTileOnTheWay = 1, kTileInPlace = 2, kTileBreach = 3;
constexpr uint8_t kDestroyed = 4;
constexpr int kMainGate = 49;
constexpr int kGateGuardReach = 15;
constexpr int kNoScore = 1000;
constexpr int kBreachReach = 12;
constexpr int kRaisedWalk = 4;
constexpr int kRamTries = 10;
constexpr int kRamRecruits = 4;
constexpr int kWalkAnimSlot = 1;

const Complex* structure_of(const GoalTile& g) {
  const int s = g.structure;
  return complexes && s >= 0 && s < complexCount ? &complexes[s] : nullptr;
}
bool destroyed(const Complex& c) { return c.complexState == kDestroyed; }
bool gate_like(const Complex& c) {
  const int v = complex_ai_value(c);
  return v >= kFirstGateAiValue && v <= kLastAiValue;
}
bool intact_main_gate(const Complex& c) { return c.complexState == 0 && complex_ai_value(c) == kMainGate; }
bool holds(const GoalTile& g, int troop) { return g.troopA == troop || g.troopB == troop; }
void take_slot(GoalTile& g, int troop) {
  if (g.troopA == kNoGoalTroop)
    g.troopA = static_cast<uint16_t>(troop);
  else
    g.troopB = static_cast<uint16_t>(troop);
}
void release(GoalTile& g) {
  g.status = kTileFree;
  g.troopA = kNoGoalTroop;
}

// The offsets depend on whether the row is odd, so each step looks them up anew. The map edge is
// not checked here; `terrain_at` answers -1 for a cell beyond it.
void step(int* col, int* row, int dir) {
  const HexStep& s = hexNeighbours[*row & 1][dir];
  *col += s.dx;
  *row += s.dy;
}

int random_facing() { return random_upto(5); }
bool bow_like(int kind) { return kind == 2 || kind == 3 || kind == 9 || kind == 10 || kind == 12; }

int structure_at(int col, int row) {
  if (!cellAreas || col < 0 || row < 0 || col >= mapWidth || row >= mapHeight) return -1;
  const int s = cellAreas[row * mapWidth + col].complexRef & kComplexIndexMask;
  return s != 0 && s != kComplexNone && s < complexCount ? s : -1;
}

int terrain_at(int col, int row) {
  if (!mapCells || col < 0 || row < 0 || col >= mapWidth || row >= mapHeight) return -1;
  return mapCells[row * mapWidth + col].terrain;
}

// Mode 5, step 1: now and then the main gates (AI value 49) open when an enemy comes near.
void open_main_gates(AiDecision& d) {
  // `random_upto` includes its bound, so 87..90 pass, four of 91 values. Drawing first spares the
  // other decisions the enemy searches.
  if (random_upto(90) <= 86) return;
  for (const GoalTile& g : d.module.ownTiles) {
    const Complex* c = structure_of(g);
    if (c && intact_main_gate(*c) && list_enemies_near(d.troop, c->anchorCol, c->anchorRow, kGateGuardReach) >= 0)
      set_complex_damage(g.structure, 1);
  }
}

// Mode 5 for a troop on a wall or in the air; true when the decision ended.
bool hold_from_above(AiDecision& d) {
  // Melee troops of several figures leave their place for a cell four steps behind the leader,
  // turned about (facing 1 becomes 4). The decision ends even when the move is refused.
  if (d.t.rangedKind == 0 && !is_mage_troop(d.troop) && troop_figure_count(d.t) > 1) {
    const int dir = (d.leader.facing + 3) % 6;
    int col = d.col, row = d.row;
    for (int i = 0; i < kRaisedWalk; ++i) step(&col, &row, dir);
    order_move_to(d.troop, col, row, dir, B_LAUFEN);
    return true;
  }
  const int enemy = find_nearest_enemy(d.troop, radius_by_kind(d.troop), -1);
  // With nobody in reach the caller goes on to `guard_breaches`.
  if (enemy < 0) return false;
  const int s = structure_at(d.col, d.row);
  StructureGraphic graphic{};
  // An engine on a structure in state 0 has it operated before its attack is ordered; `graphic` is
  // fetched only to learn whether there is one.
  if (is_engine_troop(d.troop) && s >= 0 && complexes[s].complexState == 0 &&
      controlHooks.structureGraphic(s, &graphic))
    controlHooks.operateGate(complexes[s].anchorCol, complexes[s].anchorRow, 2);
  order_attack(d.troop, enemy, kAttackMove);
  return true;
}

// Mode 5 for archers and mages on the ground: the free own structure nearest to the goal.
void occupy_structure(AiDecision& d) {
  GoalTile* best = nullptr;
  int bestDistance = 0;
  for (GoalTile& g : d.module.ownTiles) {
    const Complex* c = structure_of(g);
    if (!c || g.status != kTileFree || destroyed(*c) || gate_like(*c)) continue;
    // Measured from the goal, not from the troop, so the structures nearest the goal fill first;
    // equal distances go to the earlier tile.
    const int distance = cell_distance(d.module.goalCol, d.module.goalRow, c->anchorCol, c->anchorRow);
    if (!best || distance < bestDistance) best = &g, bestDistance = distance;
  }
  if (!best) {
    attack_nearest(d.troop, radius_by_kind(d.troop), kAttackMove);
    return;
  }
  const Complex& c = *structure_of(*best);
  const int dir = hex_direction(c.anchorCol, c.anchorRow, d.module.goalCol, d.module.goalRow);
  int col = c.anchorCol, row = c.anchorRow;
  step(&col, &row, dir);
  // One cell toward the goal, unless the terrain there differs from the anchor's, as it does
  // beyond the map edge; then the anchor itself.
  if (terrain_at(col, row) != terrain_at(c.anchorCol, c.anchorRow)) col = c.anchorCol, row = c.anchorRow;
  order_move_to(d.troop, col, row, dir, B_BEWEGEN);
  // No slot is taken here; the status alone keeps later troops from choosing the tile.
  best->status = kTileOnTheWay;
}

// Mode 5, steps 4 and 5: guarding the breaches of the own structures.
AfterMode guard_breaches(AiDecision& d) {
  const int reach = radius_by_kind(d.troop);
  const bool closesIn = d.t.rangedKind == 0 && !is_mage_troop(d.troop);
  for (GoalTile& g : d.module.ownTiles) {
    const Complex* c = structure_of(g);
    if (!c || !destroyed(*c) || !holds(g, d.troop)) continue;
    const int enemy = find_nearest_enemy(d.troop, reach, -1);
    // The search starts from the troop, not from the tile, so further tiles would give the same
    // answer.
    if (enemy < 0) break;
    // A troop that closes in leaves its place and frees the slot for another; shooters and mages
    // keep theirs.
    if (closesIn) (g.troopA == d.troop ? g.troopA : g.troopB) = kNoGoalTroop;
    order_attack(d.troop, enemy, kAttackMove);
    return AfterMode::End;
  }
  for (GoalTile& g : d.module.ownTiles) {
    const Complex* c = structure_of(g);
    if (!c || !destroyed(*c) || (g.troopA != kNoGoalTroop && g.troopB != kNoGoalTroop)) continue;
    order_move_to(d.troop, c->anchorCol, c->anchorRow,
                  hex_direction(c->anchorCol, c->anchorRow, d.module.goalCol, d.module.goalRow), B_BEWEGEN);
    if (g.troopA == kNoGoalTroop) {
      g.troopA = static_cast<uint16_t>(d.troop);
    } else {
      g.troopB = static_cast<uint16_t>(d.troop);
      g.status = kTileInPlace;
    }
  }
  return attack_nearest(d.troop, reach, kAttackMove) ? AfterMode::End : AfterMode::Cast;
}

// Mode 6 for artillery: keep or choose a structure, walk into range, then bombard it.
void besiege_with_artillery(AiDecision& d) {
  std::vector<GoalTile>& tiles = d.module.otherTiles;
  GoalTile* chosen = nullptr;
  // A tile the troop is still on its way to is kept, so that it does not change its goal while
  // walking. One already in place goes through the choice below again.
  for (GoalTile& g : tiles) {
    const Complex* c = structure_of(g);
    if (!c || !holds(g, d.troop)) continue;
    if (destroyed(*c))
      release(g);
    else if (g.status == kTileOnTheWay && !chosen)
      chosen = &g;
  }
  if (!chosen) {
    int bestScore = kNoScore;
    for (size_t i = 0; i < tiles.size(); ++i) {
      const GoalTile& g = tiles[i];
      const Complex* c = structure_of(g);
      if (!c || (g.status != kTileFree && g.troopB != kNoGoalTroop) || destroyed(*c) || intact_main_gate(*c)) continue;
      // The lowest score wins. A gate 40 cells away, with one neighbour in the list under siege
      // and troops on it, scores 40 - 25 - 2 - 5 = 8 and beats a plain structure at 9 cells.
      // Neighbours are those in the tile list, not on the map.
      int score = cell_distance(d.col, d.row, c->anchorCol, c->anchorRow);
      if (gate_like(*c)) score -= 25;
      if (i > 0 && (tiles[i - 1].status == kTileOnTheWay || tiles[i - 1].status == kTileInPlace)) score -= 2;
      if (i + 1 < tiles.size() && (tiles[i + 1].status == kTileOnTheWay || tiles[i + 1].status == kTileInPlace))
        score -= 2;
      if (complex_occupied(g.structure)) score -= 5;
      if (score < bestScore) bestScore = score, chosen = &tiles[i];
    }
  }
  if (!chosen) return;
  const Complex& c = *structure_of(*chosen);
  const int distance = cell_distance(d.col, d.row, c.anchorCol, c.anchorRow);
  // Only two thirds of the long range count. With range 30 that is 20, so at distance 26 the troop
  // walks six steps toward the anchor, taking the direction anew at each, and fires in a later
  // decision.
  const int inRange = effective_long_range(d.troop) * 2 / 3;
  if (inRange >= distance) {
    chosen->status = kTileInPlace;
    order_group_ranged_attack(d.troop, -1, c.anchorCol, c.anchorRow);
    return;
  }
  int col = d.col, row = d.row, dir = 0;
  for (int i = 0; i < distance - inRange; ++i) {
    dir = hex_direction12(col, row, c.anchorCol, c.anchorRow);
    step(&col, &row, dir);
  }
  // Scatters the halting places by up to three cells each way, so troops bound for one structure
  // need not get the same cell.
  col += random_between(-3, 3);
  row += random_between(-3, 3);
  order_move_to(d.troop, col, row, dir % 6, B_BEWEGEN);
  // A kept tile already has the troop in a slot; without the test it would take the second one
  // too.
  if (!holds(*chosen, d.troop)) take_slot(*chosen, d.troop);
  chosen->status = kTileOnTheWay;
}

// Mode 6 for infantry: hold a breach, and once enough of the module fights, everyone attacks.
AfterMode storm_breach(AiDecision& d) {
  std::vector<GoalTile>& tiles = d.module.otherTiles;
  // A troop that took a breach in an earlier decision frees its slot for the next one and attacks
  // what is within reach. The rest of the function is for troops still without a breach.
  for (GoalTile& g : tiles) {
    const Complex* c = structure_of(g);
    if (!c || g.status != kTileBreach || !holds(g, d.troop) || !destroyed(*c)) continue;
    (g.troopA == d.troop ? g.troopA : g.troopB) = kNoGoalTroop;
    attack_nearest(d.troop, kBreachReach, kAttackMove);
    return AfterMode::End;
  }
  // After the loop above, these are breach tiles whose structure is missing or not destroyed.
  for (GoalTile& g : tiles)
    if (g.status == kTileBreach && holds(g, d.troop)) release(g);
  int taken = -1;
  for (size_t i = 0; i < tiles.size() && taken < 0; ++i) {
    GoalTile& g = tiles[i];
    const Complex* c = structure_of(g);
    if (!c || !destroyed(*c)) continue;
    g.mark = 1;
    if (g.status != kTileBreach || g.troopA == kNoGoalTroop || g.troopB == kNoGoalTroop) taken = static_cast<int>(i);
  }
  if (taken < 0) return AfterMode::Cast;
  const int count = static_cast<int>(tiles.size());
  GoalTile& g = tiles[static_cast<size_t>(taken)];
  g.status = kTileBreach;
  take_slot(g, d.troop);
  // Picks a tile about half the list away. With 12 tiles and tile 10 taken, the sum runs from 11
  // to 21 and wraps to 11 or 0..9. The second % is for negative sums: two tiles, tile 0 and a draw
  // of -5 give -4, which becomes 0.
  const int second = (((taken + count / 2 + random_between(-5, 5)) % count) + count) % count;
  const Complex& a = *structure_of(g);
  const Complex* b = structure_of(tiles[static_cast<size_t>(second)]);
  if (!b) b = &a;
  const int col = (a.anchorCol + b->anchorCol) / 2 + random_between(-15, 15);
  const int row = (a.anchorRow + b->anchorRow) / 2 + random_between(-15, 15);
  order_move_to(d.troop, std::clamp(col, 0, std::max(mapWidth - 1, 0)), std::clamp(row, 0, std::max(mapHeight - 1, 0)),
                random_facing(), B_LAUFEN);
  // Set before the count below, which knows the stormers by this mark, so the troop counts itself.
  ai_mark(d.t) = 2;
  siege_flags(d.t) = static_cast<uint16_t>(siege_flags(d.t) | 1);

  int living = 0, engaged = 0;
  for (const AiTroopEntry& e : d.module.troops) {
    if (!troop_alive(e.troop)) continue;
    Troop& o = *troops[e.troop];
    ++living;
    if (((o.aiStance == 0 || o.aiStance == kAiModeSiege) && ai_mark(o) == 2) || o.aiStance == kAiModeHunt) ++engaged;
  }
  // Of 12 living troops three engaged still wait (9 < 12), while the fourth sets off the attack.
  // Fewer than four living troops do not wait, and nine engaged suffice for a module of any size.
  if (living >= 4 && engaged * 3 < living && engaged <= 8) return AfterMode::End;
  // Troops with another mode of their own keep it; engines with stance 0 or 6 are switched as
  // well.
  for (const AiTroopEntry& e : d.module.troops)
    if (troop_alive(e.troop) && (troops[e.troop]->aiStance == 0 || troops[e.troop]->aiStance == kAiModeSiege))
      troops[e.troop]->aiStance = kAiModeHunt;
  return AfterMode::End;
}

// Mode 6 for rams: a gate to go for; the first ram sends idle infantry to attack.
void ram_gate(AiDecision& d) {
  // Mark 1 lets a ram recruit only once; without it each decision would draw off four more troops.
  if (d.t.troopClass == kRamClass && !animation_loaded(d.leader, kWalkAnimSlot) && ai_mark(d.t) != 1) {
    ai_mark(d.t) = 1;
    int recruited = 0;
    for (const AiTroopEntry& e : d.module.troops) {
      if (recruited >= kRamRecruits) break;
      if (!troop_alive(e.troop) || is_engine_troop(e.troop)) continue;
      Troop& o = *troops[e.troop];
      // Only troops in these two states are taken, so those busy with an order are not pulled
      // away.
      if (o.state != B_NIX && o.state != B_WARTEN) continue;
      o.aiStance = kAiModeHunt;
      ++recruited;
    }
  }
  GoalTile* chosen = nullptr;
  int bestScore = kNoScore;
  for (GoalTile& g : d.module.otherTiles) {
    const Complex* c = structure_of(g);
    if (!c || (g.status != kTileFree && g.troopB != kNoGoalTroop) || destroyed(*c) || intact_main_gate(*c)) continue;
    const int value = complex_ai_value(*c);
    // Values 1..8 are preferred: such a structure 50 cells away beats another at 15, which scores
    // 55.
    const int score = cell_distance(d.col, d.row, c->anchorCol, c->anchorRow) + (value == 0 || value > 8 ? 40 : 0);
    if (score < bestScore) bestScore = score, chosen = &g;
  }
  if (!chosen) return;
  chosen->status = kTileOnTheWay;
  // With the status set and slot B filled, the tile fails the test above, so other rams and
  // artillery choosing a structure pass it by.
  chosen->troopB = static_cast<uint16_t>(d.troop);
  const Complex& c = *structure_of(*chosen);
  const int dir = hex_direction(c.anchorCol, c.anchorRow, d.col, d.row);
  int col = c.anchorCol, row = c.anchorRow;
  // Walks outward from the anchor toward the ram and takes the first cell the move order accepts,
  // at most ten cells out. The facing is turned about, so the ram looks back at the structure
  // (direction 1 gives facing 4).
  for (int i = 0; i < kRamTries; ++i) {
    step(&col, &row, dir);
    if (order_move_to(d.troop, col, row, (dir + 3) % 6, B_BEWEGEN)) return;
  }
}

}  // namespace

// The gates come first, whatever kind of troop is deciding. Raised troops that find no enemy fall
// through to `guard_breaches`, as do melee troops on the ground; archers and mages on the ground
// end with `occupy_structure`.
AfterMode decide_hold_structures(AiDecision& d) {
  open_main_gates(d);
  if (d.leader.figureFlags & kRaisedFlags) {
    if (hold_from_above(d)) return AfterMode::End;
  } else if (bow_like(d.t.rangedKind) || is_mage_troop(d.troop)) {
    occupy_structure(d);
    return AfterMode::End;
  }
  return guard_breaches(d);
}

AfterMode decide_siege(AiDecision& d) {
  // Artillery is sorted out before the engine test, so only the remaining engines reach the ram
  // branch; those of neither class get no order from this mode.
  if (is_artillery_kind(d.t.rangedKind)) {
    besiege_with_artillery(d);
    return AfterMode::Cast;
  }
  if (!is_engine_troop(d.troop)) return storm_breach(d);
  if (d.t.troopClass == kRamClass || d.t.troopClass == kSiegeTroopClass) ram_gate(d);
  return AfterMode::Cast;
}
