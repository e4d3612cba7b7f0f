// The light of bolts and beams: splats of the 32 x 32 light bitmap along a screen line or along a
// line of map cells.
#include <cstdlib>

#include "battle/troops/map_tables.h"
#include "gfx3d/light_map.h"
#include "platform/sys/crt_rand.h"

namespace {

// rand() % range − range / 2; y is drawn before x by every caller.
int32_t jitter(int32_t range) { return plat::rand() % range - range / 2; }

void splat(int32_t x, int32_t y, int32_t range) {
  const int32_t dy = jitter(range);
  const int32_t dx = jitter(range);
  add_light_sprite(x + dx, y + dy, 0, 0, 32, 32, kSplatSprite);
}

}  // namespace

void add_light_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t a = std::abs(x0 - x1), b = std::abs(y0 - y1);
  const int32_t n = a > b ? a : b;
  const int32_t stepX = x1 >= x0 ? 1 : -1, stepY = y1 >= y0 ? 1 : -1;
  int32_t e = n / 2, x = x0, y = y0, counter = 0;
  for (int32_t i = 0; i <= n; ++i) {
    if (e < a) {
      e += b;
      x += stepX;
    }
    if (e >= a) {
      e -= a;
      y += stepY;
    }
    if (++counter > 15) {
      counter = 0;
      splat(x, y, 11);
    }
  }
  for (int i = 0; i < 3; ++i) splat(x, y, 31);
}

void add_light_hex_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t scrollX, int32_t scrollY,
                        const uint8_t* visibility) {
  // The end cells in 1/16 of a cell; odd rows lie half a cell to the left.
  const int32_t r0 = y0 / 34, c0 = x0 / 42 + (r0 & 1);
  const int32_t r1 = y1 / 34, c1 = x1 / 42 + (r1 & 1);
  int32_t X = c0 * 16 - 8 * (r0 & 1), Y = r0 * 16;
  const int32_t dx = c1 * 16 - 8 * (r1 & 1) - X, dy = r1 * 16 - Y;
  const int32_t stepX = dx < 0 ? -16 : 16, stepY = dy < 0 ? -16 : 16;
  const int32_t a = std::abs(dx), b = std::abs(dy);
  const int32_t n = a > b ? a : b;
  if (n <= 0 || !visibility) return;
  int32_t e = n / 2;
  for (int32_t t = 0; t < n;) {
    t += 16;
    if (e < a) {
      e += b;
      X += stepX;
    }
    if (e >= a) {
      e -= a;
      Y += stepY;
    }
    if (X < 0 || Y < 0) return;
    const int32_t row = Y / 16;
    const int32_t col = X / 16 + (row & 1);
    // The column is tested after the odd-row shift, so the last cell of an odd row never reads the
    // next row's first cell or past the map.
    if (row >= mapHeight || col >= mapWidth) return;
    if (visibility[row * mapWidth + col] != 0) continue;
    const int32_t dyJ = jitter(7);
    const int32_t dxJ = jitter(7);
    add_light_sprite(col * 42 - 21 * (row & 1) + dxJ - scrollX, row * 34 + dyJ - scrollY, 0, 0, 32, 32, kSplatSprite);
  }
}
