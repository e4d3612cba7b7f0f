// The "KI_MODUL" block, packed and little-endian: the tag (8 bytes, no terminating zero); mode,
// status, player, goal column and row, enemy front direction, own column and row, own front
// direction (nine int32); then each of the three lists as an int32 count and its entries (troops
// 6 bytes each, own and other goal tiles 8 bytes each).
#include <cstddef>
#include <cstring>

#include "battle/control/ai_module.h"
#include "battle/control/block_io.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr char kTag[] = "KI_MODUL";
constexpr size_t kTagLength = 8;

struct ModuleState {
  les32 mode, status, player;
  les32 goalCol, goalRow, enemyFrontDir;
  les32 ownCol, ownRow, ownFrontDir;
};
static_assert(sizeof(ModuleState) == 36 && alignof(ModuleState) == 1);
static_assert(offsetof(ModuleState, goalCol) == 12 && offsetof(ModuleState, ownFrontDir) == 32);

template <class T>
bool write_list(std::FILE* file, const std::vector<T>& list) {
  uint8_t n[4];
  store_le<int32_t>(n, static_cast<int32_t>(list.size()));
  return write_bytes(file, n, sizeof(n)) && write_bytes(file, list.data(), list.size() * sizeof(T));
}

// A list's count and entries; false for a count outside 0..limit or a short read.
template <class T>
bool read_list(std::FILE* file, std::vector<T>& list, int limit) {
  uint8_t n[4];
  if (!read_bytes(file, n, sizeof(n))) return false;
  const int32_t count = load_le<int32_t>(n);
  if (count < 0 || count > limit) return false;
  list.resize(static_cast<size_t>(count));
  return read_bytes(file, list.data(), list.size() * sizeof(T));
}

}  // namespace

bool CAiModule::Save(std::FILE* file) const {
  ModuleState s{};
  s.mode = mode, s.status = status, s.player = player;
  s.goalCol = goalCol, s.goalRow = goalRow, s.enemyFrontDir = enemyFrontDir;
  s.ownCol = ownCol, s.ownRow = ownRow, s.ownFrontDir = ownFrontDir;
  return write_bytes(file, kTag, kTagLength) && write_bytes(file, &s, sizeof(s)) && write_list(file, troops) &&
         write_list(file, ownTiles) && write_list(file, otherTiles);
}

bool CAiModule::Load(std::FILE* file, bool* refused) {
  if (refused) *refused = false;
  const long start = std::ftell(file);
  if (!read_block_tag(file, kTag, kTagLength)) return false;
  ModuleState s{};
  std::vector<AiTroopEntry> readTroops;
  std::vector<GoalTile> readOwn, readOther;
  const bool ok = read_bytes(file, &s, sizeof(s)) && read_list(file, readTroops, kMaxAiTroopEntries) &&
                  read_list(file, readOwn, kMaxGoalTiles) && read_list(file, readOther, kMaxGoalTiles);
  if (!ok) {
    rewind_to(file, start);
    if (refused) *refused = true;
    return false;
  }
  mode = s.mode, status = s.status, player = s.player;
  goalCol = s.goalCol, goalRow = s.goalRow, enemyFrontDir = s.enemyFrontDir;
  ownCol = s.ownCol, ownRow = s.ownRow, ownFrontDir = s.ownFrontDir;
  troops = std::move(readTroops);
  ownTiles = std::move(readOwn);
  otherTiles = std::move(readOther);
  return true;
}
