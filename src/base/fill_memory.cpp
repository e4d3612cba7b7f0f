/*
 * Fills in stages that share one pointer and one remaining length, so each stage takes over what
 * the previous one left.
 */
#include "base/fill_memory.h"

#include <cstring>

void fill_memory(void* buffer, uint32_t pattern, size_t length) {
  if (buffer == nullptr) return;
  uint8_t* p = static_cast<uint8_t*>(buffer);
  const uint16_t low = static_cast<uint16_t>(pattern);
  // Alignment uses at most 8 bytes, so 24 guarantee at least one 16-byte block.
  if (length >= 24) {
    for (int i = 0; i < 4 && (reinterpret_cast<uintptr_t>(p) & 7) != 0; ++i) {
      std::memcpy(p, &low, 2);
      p += 2;
      length -= 2;
    }
    uint32_t block[4] = {pattern, pattern, pattern, pattern};
    while (length >= 16) {
      std::memcpy(p, block, 16);
      p += 16;
      length -= 16;
    }
  }
  while (length >= 2) {
    std::memcpy(p, &low, 2);
    p += 2;
    length -= 2;
  }
  if (length != 0) *p = static_cast<uint8_t>(low);
}
