#include "ui/battle/order_microcode.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "battle/control/microcode_edit.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/addrwin.h"

namespace {

constexpr int kFirstSpare = 1000;     // bytes beyond the first instruction of a new buffer
constexpr int kFirstCapacity = 100;   // recorded capacity beyond the first instruction
constexpr int kGrowth = 500;          // added to the capacity when a buffer grows
constexpr int kCopySpare = 500;       // room beyond the copied bytes of a new block
constexpr int kCopyMargin = 50;       // a copy needs this much room beyond its bytes
constexpr int kMaxCapacity = 0x7fff;  // the capacity is a signed 16-bit half of the length word

uint32_t length_word(int used, int capacity) {
  return static_cast<uint32_t>(used & 0xffff) | static_cast<uint32_t>(capacity) << 16;
}

void store16(uint8_t* p, int32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

// Writes the instruction at `p` (room for `size` bytes checked by the caller).
void write_instruction(uint8_t* p, int opcode, const int32_t* ops, int count, int points) {
  auto op = [&](int i) { return i < count ? ops[i] : 0; };
  p[0] = static_cast<uint8_t>(opcode);
  if (opcode == MC_PATROL) {
    store16(p + 1, points);
    for (int i = 0; i < 2 * points; ++i) store16(p + 3 + 2 * i, op(i));
    return;
  }
  if (opcode == MC_DEFEND) {
    p[1] = static_cast<uint8_t>(op(0));
    for (int i = 1; i < 4; ++i) store16(p + 2 + 2 * (i - 1), op(i));
    return;
  }
  const int operands = (microcode_instruction_size(opcode) - 1) / 2;
  for (int i = 0; i < operands; ++i) store16(p + 1 + 2 * i, op(i));
}

bool ends_with_zero(int opcode) { return opcode != 8 && opcode != MC_ATTACK && opcode != MC_DEFEND; }

}  // namespace

int microcode_instruction_size(int opcode, int patrolPoints) {
  switch (opcode) {
    case MC_GO_TO: return 5;
    case MC_PATROL: return 3 + 4 * patrolPoints;
    case 8:
    case 19: return 3;
    case 10:
    case 11:
    case MC_FLAG: return 1;
    case 23:
    case 24:
    case MC_ATTACK: return 7;
    case MC_CROSSING: return 11;
    case MC_WALL:
    case MC_BUILD_SITE: return 13;
    case MC_TOWER: return 9;
    case MC_DEFEND: return 8;
    default: return 0;
  }
}

void append_troop_microcode(int troop, int opcode, int length, const int32_t* operands, int count) {
  EventCodeLock lock;
  Troop* t = troop_at(troop);
  if (t == nullptr || levelHeap == nullptr || length < 0 || (operands == nullptr && count > 0)) return;
  // A patrol's points come from the operand pairs; never more than the caller passed.
  const int points = opcode == MC_PATROL ? std::clamp((length - 3) / 4, 0, count / 2) : 0;
  const int size = microcode_instruction_size(opcode, points);
  int capacity = 0, used = 0;
  uint8_t* code = troop_event_code(troop, &capacity, &used);
  if (code == nullptr) {
    if (length + kFirstCapacity > kMaxCapacity) return;
    code = static_cast<uint8_t*>(plat::heap_alloc(levelHeap, static_cast<size_t>(length + kFirstSpare), true));
    if (code == nullptr) return;
    capacity = length + kFirstCapacity;
    used = 0;
    t->eventCode.set(code);
  }
  t->hasEventCode = 1;
  // Grown by the interface's rule, and always so far that the instruction and its end byte fit.
  if (capacity - used < used + 5 + length || capacity - used < size + 1) {
    const int grown = std::max(capacity + kGrowth + length, used + size + 1);
    if (grown > kMaxCapacity) {
      t->eventCodeSize = static_cast<int32_t>(length_word(used, capacity));
      return;
    }
    auto* bigger = static_cast<uint8_t*>(plat::heap_realloc(levelHeap, code, static_cast<size_t>(grown)));
    if (bigger == nullptr) {
      t->hasEventCode = 0;
      t->eventCodeSize = 0;
      return;
    }
    code = bigger;
    std::memset(code + used, 0, static_cast<size_t>(grown - used));
    capacity = grown;
    t->eventCode.set(code);
  }
  if (size > 0) {
    write_instruction(code + used, opcode, operands, count, points);
    if (ends_with_zero(opcode)) code[used + size] = 0;
  }
  t->eventCodeSize = static_cast<int32_t>(length_word(used + size, capacity));
}

void copy_troop_microcode(int destination, int source) {
  EventCodeLock lock;
  Troop* d = troop_at(destination);
  const Troop* s = troop_at(source);
  if (d == nullptr || s == nullptr || levelHeap == nullptr || destination == source) return;
  int sourceCapacity = 0, n = 0;
  const uint8_t* from = troop_event_code(source, &sourceCapacity, &n);
  if (from == nullptr) n = 0;
  int capacity = 0, used = 0;
  uint8_t* code = troop_event_code(destination, &capacity, &used);
  if (code == nullptr || d->eventCodeSize == 0 || n + kCopyMargin >= capacity) {
    capacity = n + kCopySpare;
    code = capacity <= kMaxCapacity ? static_cast<uint8_t*>(plat::heap_alloc(levelHeap, static_cast<size_t>(capacity)))
                                    : nullptr;
    if (code == nullptr) {
      d->eventCodeSize = 0;
      return;
    }
    d->eventCode.set(code);
  }
  std::memset(code, 0, static_cast<size_t>(capacity));
  if (n > 0) std::memcpy(code, from, static_cast<size_t>(n));
  d->eventCodeSize = static_cast<int32_t>(length_word(n, capacity));
  d->hasEventCode = s->hasEventCode;
}
