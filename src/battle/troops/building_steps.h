// A worker's building of a bridge, a ford or a tower, one step at a time. The event code calls a
// step each time the worker stands idle; the steps alternate between building at the site and
// fetching material (the first figure's flag 0x10 tells which half comes next).
//
// The site lies in `moveTarget` as column << 20 | row << 8 | direction. The building object on
// the anchor holds the progress: for bridges and towers the stage 0..15 in the high nibble over
// the direction, for fords a byte that starts at the direction and grows by one a step.
// `buildSite` holds where the worker came from, packed as its writer packs it: column << 16 | row
// for a bridge, column << 20 | row << 8 for a ford (`buildKind` 2) or a tower.
//
// A bridge lays one row of three cells at stages 0, 4, 8, 12 and 14 (again at 15) and is done
// after its sixteenth building step; a ford is done once its byte passes 7; a tower walls its
// anchor, both rings and the six cells two steps out (ramps in directions 0 and 3), nineteen cells,
// at stage 12. In a network game a worker of the local player sends each step's progress.
#pragma once

#include <cstdint>

#include "battle/troops/hex_cell.h"

constexpr int kBuildFord = 2;
constexpr uint8_t kFlagCarrying = 0x10;  // figureFlags of the first figure: material in hand
constexpr int kPathIgnoreTargetFigures = 0x200;
constexpr int kTowerExtra = 50;

// 1 when the bridge or ford is complete, else 0 (also for a troop or site that does not exist).
int build_bridge_step(int troop);
// 1 when the tower is complete, else 0.
int build_tower_step(int troop);

// The cell `n` steps from `anchor` along a bridge in direction d: even steps go d, odd d + 1.
HexCell bridge_line_cell(HexCell anchor, int d, int n);
// The worker's building site from `buildSite`, unpacked as its writer packed it.
HexCell worker_build_site(int32_t site, bool rowPacked);
