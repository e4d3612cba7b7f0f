// The pixel line of a step: a figure drawn `pixelX`, `pixelY` away from its cell walks that offset
// back to 0 in sub-steps of one pixel along the longer axis (an error-term line). The motion record
// holds the line: moveDx, moveDy (absolute distances), moveSignX, moveSignY (the increments),
// moveTotal (sub-steps of the line), moveError and moveDone.
#pragma once

#include <cstdlib>

#include "battle/troops/troop_records.h"

struct PixelStep {
  int dx = 0;
  int dy = 0;
};

// Sets up the line that counts the offset (pixelX, pixelY) to 0.
inline void start_pixel_line(FigureMotion& m, int pixelX, int pixelY) {
  const int dx = std::abs(pixelX), dy = std::abs(pixelY);
  m.moveDx = static_cast<int16_t>(dx);
  m.moveDy = static_cast<int16_t>(dy);
  m.moveSignY = static_cast<int16_t>(pixelY > 0 ? -1 : 1);
  m.moveSignX = static_cast<int16_t>(pixelX > 0 ? -1 : 1);
  m.moveTotal = static_cast<int16_t>(dx > dy ? dx : dy);
  m.moveError = static_cast<int16_t>(m.moveTotal / 2);
  m.moveDone = 0;
}

// One sub-step of the line: the pixel increments to apply.
inline PixelStep pixel_substep(FigureMotion& m) {
  PixelStep s;
  m.moveDone += 1;
  if (m.moveError < m.moveDx) {
    m.moveError += m.moveDy;
    s.dx = m.moveSignX;
  }
  if (m.moveDx <= m.moveError) {
    m.moveError -= m.moveDx;
    s.dy = m.moveSignY;
  }
  return s;
}

// Sub-steps left of the line.
inline int pixel_line_rest(const FigureMotion& m) { return m.moveTotal - m.moveDone; }
// The line counts as done one sub-step before its end.
inline bool pixel_line_done(const FigureMotion& m) { return m.moveDone + 1 >= m.moveTotal; }

inline void apply_pixel_step(Figure& f, PixelStep s) {
  f.pixelX += static_cast<int16_t>(s.dx);
  f.pixelY += static_cast<int16_t>(s.dy);
}
