#include "render/primitives/view_map_decay.h"

void decay_view_map(uint8_t* map, uint32_t byteCount, uint32_t /*flags*/) {
  if (map == nullptr) return;
  // A saturating subtraction of one; written branch-free so that the compiler vectorises it.
  for (uint32_t i = 0; i < byteCount; ++i) map[i] = static_cast<uint8_t>(map[i] - (map[i] != 0));
}
