/*
 * Cuts bytes out of event code in place and unpacks a troop's buffer sizes. Both functions rely on
 * eventCodeSize, which packs the capacity into the high 16 bits and the used length into the low
 * 16.
 */
#include "battle/control/microcode_edit.h"

#include <algorithm>
#include <cstring>

#include "battle/control/microcode_ops.h"
#include "battle/troops/troop_tables.h"

std::recursive_mutex microcodeLock;

namespace {

Troop* troop_record(int t) { return t >= 0 && t < kTroopSlots ? troops[t] : nullptr; }

}  // namespace

int remove_microcode_bytes(int who, uint8_t* script, int position, int length, int n) {
  if (script == nullptr || position < 0 || position >= length || n <= 0) return position;
  n = std::min(n, length - position);
  Troop* t = who >= 0 ? troop_record(who) : nullptr;
  // Tested before the move, because a cut at position 0 overwrites the first opcode.
  if (t != nullptr && (script[0] == OP_TEST_ZEIT_GROESSER || script[0] == OP_TEST_ZEIT_KLEINER)) {
    t->timeTestStart = 0;
    t->timeTestPending = 0;
  }
  std::memmove(script + position, script + position + n, static_cast<size_t>(length - position - n));
  std::memset(script + length - n, 0, static_cast<size_t>(n));
  if (t != nullptr) {
    const int size = t->eventCodeSize;
    const int used = std::max(0, (size & 0xffff) - n);
    // Only the low half changes: with 64 bytes of capacity and 16 used, cutting 3 leaves 64 and
    // 13.
    t->eventCodeSize = (size & ~0xffff) | used;
  }
  return position;
}

uint8_t* troop_event_code(int troop, int* capacity, int* used) {
  Troop* t = troop_record(troop);
  uint8_t* code = t != nullptr ? t->eventCode.get<uint8_t>() : nullptr;
  if (code == nullptr) return nullptr;
  // Unsigned, so that the shift does not turn a capacity of 0x8000 or more into a negative number.
  const uint32_t size = static_cast<uint32_t>(static_cast<int32_t>(t->eventCodeSize));
  *capacity = static_cast<int>(size >> 16);
  *used = std::min(static_cast<int>(size & 0xffff), *capacity);
  return code;
}
