/*
 * Computes the displacements that store_warp_frame later turns into a frame, all in the shared
 * warpField. The shock step writes every cell, while the swirl and noise steps write sampled cells
 * only. With a step above 1, smooth_warp_field has to run before the store, or the cells between
 * the samples keep their earlier values. Extra noise is added to what the field holds, so it
 * belongs after the samples are set and before they are smoothed.
 */
#include "gfx3d/warp_fields.h"

#include <cmath>

#include "base/int_math.h"
#include "gfx3d/warp_frames.h"
#include "platform/sys/crt_rand.h"

namespace {

float sin_f(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float cos_f(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

// (rand() mod (A + 1)) − A / 2.
float random_offset(int amplitude) {
  // Widening to 64 bits keeps a + 1 from overflowing. An odd amplitude leans upwards: 5 gives
  // −2..3, while 4 gives −2..2.
  const int64_t a = amplitude < 0 ? 0 : amplitude;
  return static_cast<float>(plat::rand() % (a + 1) - a / 2);
}

// Quadratic fill of `step` − 1 cells after each sample of one line of a plane; at(i) is the cell
// at index i (0..49) of the line.
template <class At>
void smooth_line(int step, At at) {
  const float s = static_cast<float>(step);
  for (int c = 0; c < kWarpGrid; c += step) {
    const float p0 = at(c);
    const float p1 = at((c + step) % kWarpGrid);
    const float p2 = at((c + 2 * step) % kWarpGrid);
    // b and q make the curve pass through p0 at 0, p1 at s and p2 at 2s. With s = 2 and samples 0,
    // 4, 4, b is 3 and q is −0.5, so the cell after p0 gets 2.5.
    const float b = (-0.5f * p2 + 2.0f * p1 - 1.5f * p0) / s;
    const float q = (2.0f * p1 - p2 - p0) / (-2.0f * s * s);
    for (int j = 1; j < step; ++j) {
      const float fj = static_cast<float>(j);
      at((c + j) % kWarpGrid) = p0 + fj * b + fj * fj * q;
    }
  }
}

}  // namespace

void shock_warp_field(int a, int b) {
  const float period = static_cast<float>(b) / static_cast<float>(a);
  for (int row = 0; row < kWarpGrid; ++row) {
    for (int col = 0; col < kWarpGrid; ++col) {
      const int d = warp_cell_distance(row, col);
      float x = 0.0f, y = 0.0f;
      if (d > 0 && d <= 23) {
        const float fd = static_cast<float>(d);
        // A larger b lengthens the wave: for b / a = 3.5 the sine first returns to zero near d =
        // 11.
        const float s = sin_f(fd / period);
        x = static_cast<float>(col - kWarpCentre) / fd * s * 4.0f;
        y = static_cast<float>(row - kWarpCentre) / fd * s * 4.0f;
      }
      warpField[kWarpX][row][col] = x;
      warpField[kWarpY][row][col] = y;
    }
  }
}

void swirl_warp_field(int step, int p) {
  if (step < 1) return;
  for (int row = 0; row < kWarpGrid; row += step) {
    for (int col = 0; col < kWarpGrid; col += step) {
      const int d = warp_cell_distance(row, col);
      float x = 0.0f, y = 0.0f;
      if (d > 0 && d <= 95) {
        const float q = static_cast<float>(static_cast<double>(static_cast<int64_t>(p) * d) / 95.0);
        // With p = 0 the angle is infinite and the offsets become NaN, which store_warp_frame
        // turns into 0.
        const float angle = 3.1415f / q;
        const float fx = static_cast<float>(col - kWarpCentre), fy = static_cast<float>(row - kWarpCentre);
        // The factor 100 makes r ten times the distance, keeping one decimal; 10 / r below cancels
        // it, so the offset is about q pixels long.
        const int r = integer_sqrt(static_cast<int>((fx * fx + fy * fy) * 100.0f));
        const float f = q * 10.0f / static_cast<float>(r);
        const float c = cos_f(angle), s = sin_f(angle);
        x = f * (c * fx - s * fy);
        y = f * (s * fx + c * fy);
      }
      warpField[kWarpX][row][col] = x;
      warpField[kWarpY][row][col] = y;
    }
  }
}

void noise_warp_field(int step, int amplitude) {
  if (step < 1) return;
  for (int row = 0; row < kWarpGrid; row += step) {
    for (int col = 0; col < kWarpGrid; col += step) {
      const int d = warp_cell_distance(row, col);
      float x = 0.0f, y = 0.0f;
      if (d <= 23) {
        x = random_offset(amplitude);
        y = random_offset(amplitude);
        if (d == 23) {
          x /= 1.5f;
          y /= 1.5f;
        }
      }
      warpField[kWarpX][row][col] = x;
      warpField[kWarpY][row][col] = y;
    }
  }
}

void add_warp_noise(int step, int amplitude) {
  if (step < 1) return;
  for (int row = 0; row < kWarpGrid; row += step) {
    for (int col = 0; col < kWarpGrid; col += step) {
      warpField[kWarpX][row][col] += random_offset(amplitude);
      warpField[kWarpY][row][col] += random_offset(amplitude);
    }
  }
}

void smooth_warp_field(int step) {
  if (step <= 1) return;
  for (auto& plane : warpField) {
    // The row pass comes first because the column pass takes its samples from the sample rows in
    // every column.
    for (int row = 0; row < kWarpGrid; row += step)
      smooth_line(step, [&plane, row](int i) -> float& { return plane[row][i]; });
    for (int col = 0; col < kWarpGrid; ++col)
      smooth_line(step, [&plane, col](int i) -> float& { return plane[i][col]; });
  }
}
