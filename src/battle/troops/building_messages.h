// The network messages of a worker's building site: UPDATE_BRUECKE for a bridge and UPDATE_TURM
// for a tower, eight little-endian int32 each, and their receiver.
//
// UPDATE_BRUECKE: anchor column, anchor row, progress byte, the three cell indexes laid in this
//   step (-1, 0, 0 when none), the anchor's elevation, the worker troop. The peer writes the
//   elevation and bridge terrain into the three cells, the progress byte into the bridge object
//   (type 17) on the anchor, and ends the worker's task once the progress reaches 240.
// UPDATE_TURM: anchor column, anchor row, progress byte, one ramp cell and three wall cells (-1, 0,
//   0, 0 when none), the worker troop. The peer gives the ramp cell ramp terrain and the three
//   others wall terrain, stores the progress byte into the tower object (type 18) and ends the
//   worker's task from 240 on. A tower step that changes more cells sends several of these (see
//   `send_tower_cells`).
#pragma once

#include <cstdint>

constexpr int MSG_UPDATE_BRUECKE = 37;
constexpr int MSG_UPDATE_TURM = 39;
constexpr int kBuildingMessageBytes = 32;
constexpr int kBuildingDoneProgress = 240;

constexpr int kObjBridgeSite = 17;
constexpr int kObjTowerSite = 18;
constexpr int kObjFordSite = 45;
constexpr int kTerrainForest = 6;
constexpr int kTerrainWall = 19;
constexpr int kTerrainRamp = 22;
constexpr int kTerrainBridge = 26;

void write_building_message(uint8_t (&out)[kBuildingMessageBytes], const int (&words)[8]);

void send_update_bruecke(int col, int row, int progress, const int (&cells)[3], int elevation, int worker);
void send_update_turm(int col, int row, int progress, int rampCell, const int (&wallCells)[3], int worker);

// Sends the terrain a tower step gave `count` cells: `ramps` take ramp terrain, `walls` wall terrain
// (at least one of each, else nothing is sent), in as many UPDATE_TURM messages as needed. Each message leads with a
// ramp cell (repeated where there are more messages than ramps) and fills missing wall places by repeating a wall cell,
// so a peer that applies every message ends with the same cells.
void send_tower_cells(int col, int row, int progress, const int* ramps, int rampCount, const int* walls, int wallCount,
                      int worker);

// Applies a peer's UPDATE_BRUECKE or UPDATE_TURM. False for another message type; a short payload,
// an anchor off the map or a cell index outside the map drops the message (still true).
bool receive_building_message(int type, const uint8_t* payload, int size);
