/*
 * Fills the integer and float tables by direct cos and sin calls, and can put them back to the
 * unbuilt state.
 */
#include "gfx3d/sin_tables.h"

#include <cmath>
#include <cstring>

int32_t cosTable[kSinSteps] = {kSinTablesUnbuilt};
int32_t sinTable[kSinSteps];
float sinTable256[kSinSteps256];
float cosTable256[kSinSteps256];

namespace {

// The turn as the tables have always used it, a little more than 2 pi.
constexpr double kTurn = 6.2831854;

}  // namespace

void build_sin_tables() {
  for (int i = 0; i < kSinSteps; ++i) {
    const double a = i * kTurn / kSinSteps;
    // Step 0 stores 8192 over the unbuilt mark. Later entries stay within ±8192, so none can look
    // like −10000.
    cosTable[i] = static_cast<int32_t>(std::cos(a) * 8192.0);
    sinTable[i] = static_cast<int32_t>(std::sin(a) * 8192.0);
  }
  for (int i = 0; i < kSinSteps256; ++i) {
    const double a = i * kTurn / kSinSteps256;
    sinTable256[i] = static_cast<float>(std::sin(a));
    cosTable256[i] = static_cast<float>(std::cos(a));
  }
}

void reset_sin_tables() {
  std::memset(cosTable, 0, sizeof cosTable);
  std::memset(sinTable, 0, sizeof sinTable);
  std::memset(sinTable256, 0, sizeof sinTable256);
  std::memset(cosTable256, 0, sizeof cosTable256);
  // Has to follow the memset, which would clear the mark.
  cosTable[0] = kSinTablesUnbuilt;
}
