// The outline drawings on a white picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "editor/ui/outline_painter.h"

namespace {

// The tests let each drawing function paint on a fresh white picture and then judge the result by
// its pixels: whatever is not white counts as drawn. The rectangle is checked pixel by pixel, the
// hexagon and the effect circle by probing small squares around computed points, which leaves room
// for rounding. They also check that pen or brush come back as the caller set them. A painter has
// to be finished before its picture is read.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Format_RGB32 reads back with full alpha, so pixels can be compared directly with kWhite and qRgb
// values.
QImage white_picture() {
  QImage picture(200, 200, QImage::Format_RGB32);
  picture.fill(kWhite);
  return picture;
}

// Whether any pixel within `reach` of (x, y) is drawn.
bool drawn_near(const QImage& picture, int x, int y, int reach = 1) {
  // Looks at a square of 2 * reach + 1 pixels a side, 9 pixels for reach 1. There is no check
  // against the border, so the point must lie at least `reach` inside the picture.
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (picture.pixel(x + dx, y + dy) != kWhite) return true;
  return false;
}

// Counts the drawn pixels for which where(x, y) holds; a condition that is always true counts the
// whole drawing.
template <typename Where>
int drawn_where(const QImage& picture, Where where) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != kWhite && where(x, y)) ++count;
  return count;
}

TEST(OutlinePainter, TheRectangleFrameStaysInsideItsBox) {
  struct Case {
    int x, y, w, h;
  } cases[] = {{10, 20, 5, 4}, {0, 0, 2, 2}, {50, 60, 42, 42}};
  for (const Case& k : cases) {
    QImage picture = white_picture();
    QPainter painter(&picture);
    const QPen before(Qt::green);
    painter.setPen(before);
    // QPainter::drawRect with a pen of width 1 covers one pixel more than the given size each way.
    // Here the box 10, 20, 5, 4 must end at x = 14 and y = 23.
    draw_rect_outline(painter, k.x, k.y, k.w, k.h, QPen(Qt::black, 1));
    EXPECT_EQ(painter.pen(), before);
    painter.end();
    const int right = k.x + k.w - 1, bottom = k.y + k.h - 1;
    for (int x = k.x; x <= right; ++x) {
      EXPECT_EQ(picture.pixel(x, k.y), qRgb(0, 0, 0)) << x;
      EXPECT_EQ(picture.pixel(x, bottom), qRgb(0, 0, 0)) << x;
    }
    for (int y = k.y; y <= bottom; ++y) {
      EXPECT_EQ(picture.pixel(k.x, y), qRgb(0, 0, 0)) << y;
      EXPECT_EQ(picture.pixel(right, y), qRgb(0, 0, 0)) << y;
    }
    EXPECT_EQ(drawn_where(picture, [&](int x, int y) { return x > right || y > bottom || x < k.x || y < k.y; }), 0);
    // A box of 2 by 2 is all frame and has no inside to check.
    if (k.w > 2 && k.h > 2) {
      EXPECT_EQ(picture.pixel(k.x + 1, k.y + 1), kWhite);
    }
  }
}

TEST(OutlinePainter, AnOpenHexOutlineLeavesOutTheMaskedSides) {
  const QPen pen(Qt::black, 1);
  QImage closed = white_picture();
  {
    // The inner block destroys the painter, which ends the painting before `closed` is read.
    QPainter painter(&closed);
    draw_hex_outline(painter, 50, 50, pen);
  }
  // The middle of each side, in side order.
  const QPoint middles[] = {{60, 54}, {81, 54}, {91, 70}, {81, 87}, {60, 87}, {50, 70}};
  for (const QPoint& m : middles) EXPECT_TRUE(drawn_near(closed, m.x(), m.y())) << m.x() << "," << m.y();
  // Reach 10 probes the 21 by 21 pixels from (61, 60) to (81, 80) around the middle.
  EXPECT_FALSE(drawn_near(closed, 71, 70, 10)) << "the inside stays empty";

  // Bit k leaves out side k: 0x12 drops sides 1 and 4, 0x3F drops all six. Mask 0 must give
  // exactly the closed outline.
  for (int mask : {0, 0x01, 0x04, 0x12, 0x3F}) {
    QImage open = white_picture();
    {
      QPainter painter(&open);
      draw_hex_outline_open(painter, 50, 50, mask, pen);
    }
    if (mask == 0) {
      EXPECT_EQ(open, closed);
    }
    if (mask == 0x3F) {
      EXPECT_EQ(drawn_where(open, [](int, int) { return true; }), 0);
    }
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(drawn_near(open, middles[k].x(), middles[k].y()), (mask & (1 << k)) == 0)
          << "mask " << mask << " side " << k;
  }
}

TEST(OutlinePainter, AnEffectDirectionIsAWedgeAroundItsDirectionOrAWholeCircle) {
  constexpr int cx = 100, cy = 100;  // radius 2: r = 68
  // Direction 0 is the whole circle, and direction d from 1 on points to (d - 1) * 30 degrees: 4
  // gives 90. For direction 1 the arc is drawn at 20 degrees to each side and gone at 45.
  struct Case {
    int direction;
    std::vector<int> drawn, empty;  // points of the circle by their angle clockwise from straight up
  } cases[] = {
      {0, {0, 90, 180, 270}, {}},        {1, {0, 20, -20}, {90, 180, 270, 45, -45}},
      {4, {90, 70, 110}, {0, 180, 270}}, {7, {180}, {0, 90, 270}},
      {10, {270}, {0, 90, 180}},
  };
  // Picture y grows downwards, so the cosine is subtracted: 0 degrees is (100, 32), 90 degrees is
  // (168, 100).
  const auto on_circle = [&](int degrees) {
    const double a = degrees * 3.14159265 / 180.0;
    return QPoint(cx + static_cast<int>(std::lround(68 * std::sin(a))),
                  cy - static_cast<int>(std::lround(68 * std::cos(a))));
  };
  for (const Case& k : cases) {
    QImage picture = white_picture();
    {
      QPainter painter(&picture);
      // A blue brush would show at once if the shape were filled; it must also still be set after
      // the call.
      painter.setBrush(Qt::blue);
      draw_effect_direction(painter, cx, cy, 2, k.direction);
      EXPECT_EQ(painter.brush().color(), QColor(Qt::blue));
    }
    EXPECT_EQ(picture.pixel(cx + 10, cy), kWhite) << "hollow";
    // Equal counts mean that each drawn pixel is pure red, so no blended edge pixels are allowed.
    EXPECT_EQ(drawn_where(picture, [](int, int) { return true; }),
              drawn_where(picture, [&](int x, int y) { return picture.pixel(x, y) == qRgb(255, 0, 0); }))
        << "pure red only";
    for (int a : k.drawn) {
      const QPoint at = on_circle(a);
      EXPECT_TRUE(drawn_near(picture, at.x(), at.y(), 2)) << "direction " << k.direction << " angle " << a;
    }
    for (int a : k.empty) {
      const QPoint at = on_circle(a);
      EXPECT_FALSE(drawn_near(picture, at.x(), at.y(), 2)) << "direction " << k.direction << " angle " << a;
    }
  }
}

}  // namespace
