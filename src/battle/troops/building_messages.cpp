/*
 * Packs the progress of bridge and tower sites into messages of eight words, sends them and
 * applies those received. The words are column, row, progress, then four that depend on the type,
 * and the worker last. Senders go through send_words and receive_building_message unpacks the same
 * order, so both ends must change together. A first cell word of -1 carries progress without
 * touching the map.
 */
#include "battle/troops/building_messages.h"

#include <algorithm>

#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kSendToAll = 2;

void send_words(int type, const int (&words)[8]) {
  uint8_t payload[kBuildingMessageBytes];
  write_building_message(payload, words);
  troopsHooks.gamecomSend(kSendToAll, payload, kBuildingMessageBytes, type);
}

bool cell_index_ok(int cell) { return cell >= 0 && cell < mapCellCount; }

void store_progress(int type, int col, int row, int progress, int worker) {
  const int object = find_map_object(type, col, row);
  if (object > 0) mapObjects[object].params[0] = static_cast<uint8_t>(progress);
  Troop* t = troop_at(worker);
  // The worker is freed at the done mark even when no site object was found.
  if (t && (progress & 0xff) >= kBuildingDoneProgress) t->buildKind = 0;
}

void apply_bridge(const int (&w)[8]) {
  if (w[3] != -1) {
    // All cells are checked before the first is changed, so one bad index drops the whole message,
    // progress included.
    for (int i = 3; i < 6; ++i)
      if (!cell_index_ok(w[i])) return;
    for (int i = 3; i < 6; ++i) {
      mapCells[w[i]].terrain = static_cast<int8_t>(kTerrainBridge);
      mapCells[w[i]].elevation = static_cast<int8_t>(w[6]);
    }
  }
  store_progress(kObjBridgeSite, w[0], w[1], w[2], w[7]);
}

void apply_tower(const int (&w)[8]) {
  if (w[3] != -1) {
    for (int i = 3; i < 7; ++i)
      if (!cell_index_ok(w[i])) return;
    mapCells[w[3]].terrain = static_cast<int8_t>(kTerrainRamp);
    for (int i = 4; i < 7; ++i) mapCells[w[i]].terrain = static_cast<int8_t>(kTerrainWall);
  }
  store_progress(kObjTowerSite, w[0], w[1], w[2], w[7]);
}

}  // namespace

void write_building_message(uint8_t (&out)[kBuildingMessageBytes], const int (&words)[8]) {
  for (int i = 0; i < 8; ++i) write_le32(out + 4 * i, static_cast<uint32_t>(words[i]));
}

void send_update_bruecke(int col, int row, int progress, const int (&cells)[3], int elevation, int worker) {
  send_words(MSG_UPDATE_BRUECKE, {col, row, progress, cells[0], cells[1], cells[2], elevation, worker});
}

void send_update_turm(int col, int row, int progress, int rampCell, const int (&wallCells)[3], int worker) {
  send_words(MSG_UPDATE_TURM, {col, row, progress, rampCell, wallCells[0], wallCells[1], wallCells[2], worker});
}

void send_tower_cells(int col, int row, int progress, const int* ramps, int rampCount, const int* walls, int wallCount,
                      int worker) {
  // The index arithmetic below needs at least one ramp and one wall.
  if (rampCount <= 0 || wallCount <= 0) return;
  // Two ramps and seven walls give max(2, 3) = 3 messages: walls 0 to 2, 3 to 5, then 6 three
  // times, with ramps 0, 1, 0. Setting a cell to the same terrain twice changes nothing.
  const int messages = std::max(rampCount, (wallCount + 2) / 3);
  for (int m = 0; m < messages; ++m) {
    int three[3];
    for (int k = 0; k < 3; ++k) {
      const int i = 3 * m + k;
      three[k] = walls[std::min(i, wallCount - 1)];
    }
    send_update_turm(col, row, progress, ramps[m % rampCount], three, worker);
  }
}

bool receive_building_message(int type, const uint8_t* payload, int size) {
  if (type != MSG_UPDATE_BRUECKE && type != MSG_UPDATE_TURM) return false;
  // True means the type belongs here, so a short payload or a place off the map is used up without
  // effect.
  if (!payload || size < kBuildingMessageBytes) return true;
  int w[8];
  for (int i = 0; i < 8; ++i) w[i] = static_cast<int32_t>(read_le32(payload + 4 * i));
  if (!map_cell_at(w[0], w[1])) return true;
  if (type == MSG_UPDATE_BRUECKE)
    apply_bridge(w);
  else
    apply_tower(w);
  return true;
}
