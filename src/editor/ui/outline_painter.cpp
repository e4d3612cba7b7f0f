#include "editor/ui/outline_painter.h"

#include <QPainter>
#include <QPolygon>
#include <array>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265;

std::array<QPoint, 6> hex_corners(int32_t x, int32_t y) {
  return {QPoint(x, y + 8),       QPoint(x + 21, y),      QPoint(x + 41, y + 8),
          QPoint(x + 41, y + 33), QPoint(x + 21, y + 41), QPoint(x, y + 33)};
}

// The end of a radial 100 pixels out at `degrees` clockwise from straight up, cut to whole pixels
// towards zero.
QPoint radial_end(int32_t cx, int32_t cy, int32_t degrees) {
  const double angle = degrees * kPi / 180.0;
  return {cx + static_cast<int32_t>(std::trunc(100.0 * std::sin(angle))),
          cy + static_cast<int32_t>(std::trunc(-100.0 * std::cos(angle)))};
}

// The counterclockwise angle of a point around the centre in Qt's sixteenths of a degree (0 at three
// o'clock, y growing downwards on screen).
double qt_angle(QPoint centre, QPoint at) {
  return std::atan2(static_cast<double>(centre.y() - at.y()), static_cast<double>(at.x() - centre.x())) * 180.0 / kPi *
         16.0;
}

}  // namespace

void draw_rect_outline(QPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height, const QPen& pen) {
  const QPen old = painter.pen();
  painter.setPen(pen);
  const int32_t right = x + width - 1;
  const int32_t bottom = y + height - 1;
  const QPoint path[] = {{x, y}, {x, bottom}, {right, bottom}, {right, y}, {x, y}};
  painter.drawPolyline(path, 5);
  painter.setPen(old);
}

void draw_hex_outline(QPainter& painter, int32_t x, int32_t y, const QPen& pen) {
  draw_hex_outline_open(painter, x, y, 0, pen);
}

void draw_hex_outline_open(QPainter& painter, int32_t x, int32_t y, int32_t sideMask, const QPen& pen) {
  const QPen old = painter.pen();
  painter.setPen(pen);
  const std::array<QPoint, 6> corners = hex_corners(x, y);
  for (size_t k = 0; k < corners.size(); ++k)
    if ((sideMask & (1 << k)) == 0) painter.drawLine(corners[k], corners[(k + 1) % corners.size()]);
  painter.setPen(old);
}

void draw_effect_direction(QPainter& painter, int32_t cx, int32_t cy, int32_t radius, int32_t direction) {
  const QPen oldPen = painter.pen();
  const QBrush oldBrush = painter.brush();
  painter.setPen(QPen(QColor(255, 0, 0), 0));
  painter.setBrush(Qt::NoBrush);
  const int32_t r = 34 * radius;
  const QRect box(cx - r, cy - r, 2 * r, 2 * r);
  if (direction == 0) {
    painter.drawEllipse(box);
  } else {
    // The arc runs counterclockwise from the first radial to the second.
    const QPoint centre(cx, cy);
    const double from = qt_angle(centre, radial_end(cx, cy, (direction - 1) * 30 + 30));
    const double to = qt_angle(centre, radial_end(cx, cy, (direction - 1) * 30 - 30));
    double span = to - from;
    while (span <= 0) span += 360.0 * 16.0;
    painter.drawPie(box, static_cast<int>(std::lround(from)), static_cast<int>(std::lround(span)));
  }
  painter.setPen(oldPen);
  painter.setBrush(oldBrush);
}
