// The "PLAYERDATA" block: tag (10 bytes, no terminating zero), count, the four entries (value,
// index, controller id), the 4 x 4 relations row by row, all little-endian int32; then one
// "KI_MODUL" block for each index below the count that has an AI module.
#include <cstddef>
#include <cstring>
#include <memory>

#include "battle/control/ai_module.h"
#include "battle/control/block_io.h"
#include "battle/control/player_table.h"
#include "platform/sys/byte_order.h"

namespace {

// The array also holds a terminating zero, which is not part of the file; hence the separate
// length.
constexpr char kTag[] = "PLAYERDATA";
constexpr size_t kTagLength = 10;

struct StoredEntry {
  les32 value;
  les32 index;
  les32 controllerId;
};

// Written and read as raw bytes, so the layout is the file format. The entries take 4 x 12 bytes
// from 14 to 62 and the relations 64 more, 126 in all; the asserts catch padding or a moved field.
struct PlayerDataHeader {
  char tag[kTagLength];                         // +0
  les32 count;                                  // +10
  StoredEntry players[kPlayerSlots];            // +14
  les32 relation[kPlayerSlots * kPlayerSlots];  // +62
};
static_assert(sizeof(PlayerDataHeader) == 126 && alignof(PlayerDataHeader) == 1);
static_assert(offsetof(PlayerDataHeader, count) == 10 && offsetof(PlayerDataHeader, players) == 14);
static_assert(offsetof(PlayerDataHeader, relation) == 62);

bool computer_id(int id) { return id >= kFirstComputerId && id <= kLastComputerId; }

}  // namespace

bool CPlayerTable::Save(std::FILE* file) const {
  PlayerDataHeader h{};
  std::memcpy(h.tag, kTag, kTagLength);
  h.count = count;
  // All four entries and relation rows are stored, also those at or above the count; only the
  // module blocks stop at the count.
  for (int p = 0; p < kPlayerSlots; ++p) {
    h.players[p].value = players[p].value;
    h.players[p].index = players[p].index;
    h.players[p].controllerId = players[p].controllerId;
    for (int q = 0; q < kPlayerSlots; ++q) h.relation[p * kPlayerSlots + q] = relation[p][q];
  }
  if (!write_bytes(file, &h, sizeof(h))) return false;
  for (int p = 0; p < count && p < kPlayerSlots; ++p) {
    if (aiModules[p] && !aiModules[p]->Save(file)) return false;
  }
  return true;
}

bool CPlayerTable::Load(std::FILE* file, bool* refused, bool apply) {
  if (refused) *refused = false;
  const long start = std::ftell(file);
  // A missing tag returns false with `*refused` still false, which tells it apart from a damaged
  // block.
  if (!read_block_tag(file, kTag, kTagLength)) return false;

  // Everything is read into copies first, so a damaged block changes nothing.
  PlayerDataHeader h{};
  // The tag has already been read, so this fills the header from behind it.
  bool ok = read_bytes(file, reinterpret_cast<char*>(&h) + kTagLength, sizeof(h) - kTagLength);
  const int n = h.count.get();
  ok = ok && n >= 0 && n <= kPlayerSlots;
  std::unique_ptr<CAiModule> loaded[kPlayerSlots];
  for (int p = 0; ok && p < n; ++p) {
    // Whether a module block follows is judged by the stored controller id, 2 to 4, not by the
    // modules now in the table.
    if (!computer_id(h.players[p].controllerId.get())) continue;
    loaded[p] = std::make_unique<CAiModule>(p);
    // Starts from the present module, so whatever its Load does not set keeps its current value.
    if (aiModules[p]) *loaded[p] = *aiModules[p];
    bool moduleRefused = false;
    loaded[p]->Load(file, &moduleRefused);
    // Only a refusal makes the whole block fail; the module's return value is not used.
    ok = !moduleRefused;
  }
  if (!ok) {
    // Goes back before the tag, over any module blocks already read. The copies are deleted on
    // return.
    rewind_to(file, start);
    if (refused) *refused = true;
    return false;
  }
  if (!apply) return true;

  // Nothing can fail from here on, so the table is never left half loaded.
  count = n;
  for (int p = 0; p < kPlayerSlots; ++p) {
    players[p] = {h.players[p].value.get(), h.players[p].index.get(), h.players[p].controllerId.get()};
    for (int q = 0; q < kPlayerSlots; ++q) relation[p][q] = h.relation[p * kPlayerSlots + q].get();
    if (loaded[p]) {
      delete aiModules[p];
      // Ownership passes to the table, and Clear or RemovePlayer deletes the module later.
      aiModules[p] = loaded[p].release();
    }
  }
  return true;
}
