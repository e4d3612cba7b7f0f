#include "base/int_math.h"

#include <cstdint>

int integer_sqrt(int x) {
  if (x < 0) return -1;
  // Digit by digit, two bits of x per step. Starting at bit 30 covers every non-negative int.
  uint32_t n = static_cast<uint32_t>(x);
  uint32_t root = 0;
  for (uint32_t bit = 1u << 30; bit != 0; bit >>= 2) {
    const uint32_t trial = root + bit;
    root >>= 1;
    if (trial <= n) {
      n -= trial;
      root += bit;
    }
  }
  // Round to nearest: the remainder exceeds the root exactly when x >= (root + 0.5)^2.
  if (n > root) ++root;
  return static_cast<int>(root);
}
