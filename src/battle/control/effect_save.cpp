/*
 * Saves the effect slots and the particle arrays they point to, and restores both. The particle
 * block holds no slot numbers or sizes: effect_saved_bytes works out each length from the slot's
 * kind and launchHeight. The slot table must therefore be restored before read_effect_particles
 * runs, and writer and reader must walk the slots in the same order.
 */
#include "battle/control/effect_save.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "battle/control/block_io.h"
#include "battle/control/particle_pool.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/addrwin.h"

namespace {

constexpr char kTag[] = "SAVESFX   ";
constexpr size_t kTagLength = 10;
constexpr size_t kTrailPointBytes = 12;
constexpr size_t kFixedRecordBytes = 312;

size_t slot_bytes(int slot) { return effect_saved_bytes(effect_slot_kind(slot), effectSlots[slot].launchHeight); }

void drop_array_slot(int slot) {
  effectSlots[slot].picture = 0;
  set_effect_slot_kind(slot, 0);
}

}  // namespace

size_t effect_saved_bytes(int kind, int count) {
  // A negative count is taken as 0, though kinds 49 and 57 then still keep one particle's size.
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  if (kind == 15) return n * kTrailPointBytes;
  if (effect_keeps_particles(kind)) return n * kParticleBytes;
  // A count of 30 gives 60 / 21 + 1 = 3 units, 63 bytes.
  if (kind == 49 || kind == 57) return (2 * n / kParticleBytes + 1) * kParticleBytes;
  if (kind == 50) return 2 * n;
  if (kind == 58) return kFixedRecordBytes;
  return 0;
}

bool write_effect_slots(std::FILE* file) { return write_bytes(file, effectSlots, sizeof effectSlots); }

bool read_effect_slots(std::FILE* file) { return read_bytes(file, effectSlots, sizeof effectSlots); }

bool write_effect_particles(std::FILE* file) {
  if (!write_bytes(file, kTag, kTagLength)) return false;
  std::vector<uint8_t> buffer;
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    const size_t size = slot_bytes(slot);
    if (size == 0) continue;
    buffer.assign(size, 0);
    const void* data = plat::from_addr32_raw(static_cast<uint32_t>(static_cast<int32_t>(effectSlots[slot].picture)));
    // The copy stops at the array's real capacity; the rest of the buffer keeps its zeros.
    const size_t have = std::min(size, particle_capacity(data));
    if (have) std::memcpy(buffer.data(), data, have);
    if (!write_bytes(file, buffer.data(), size)) return false;
  }
  return true;
}

bool read_effect_particles(std::FILE* file) {
  int slot = 0;
  bool ok = read_block_tag(file, kTag, kTagLength);
  for (; ok && slot < kEffectSlots; ++slot) {
    const size_t size = slot_bytes(slot);
    if (size == 0) continue;
    void* data = levelHeap ? plat::heap_alloc(levelHeap, size) : nullptr;
    if (!data) {
      // The bytes are read even without memory for them, so that the file position reaches the
      // next slot's array.
      std::vector<uint8_t> skipped(size);
      ok = read_bytes(file, skipped.data(), size);
      drop_array_slot(slot);
      continue;
    }
    effectSlots[slot].picture = static_cast<int32_t>(plat::to_addr32(data));
    ok = read_bytes(file, data, size);
    // The loop's ++slot runs before ok is tested, so slot - 1 in the clean-up is the slot that
    // failed here, and its picture is cleared there.
    if (!ok) plat::heap_free(levelHeap, data);
  }
  // The arrays that were not read: their slots would point at memory of another session.
  if (!ok)
    for (slot = std::max(slot - 1, 0); slot < kEffectSlots; ++slot)
      if (slot_bytes(slot)) drop_array_slot(slot);
  return ok;
}
