// The parts the figures are built of, shared by the soldiers and riders (figure_art.h) and the
// elite units (elite_figures.h): each part shows a colour at a point of the upright figure, or
// nothing; a figure is its parts front to back, tipped about its feet when it falls.
#pragma once

#include <vector>

#include "demodata/figure_art.h"

namespace demodata {

constexpr Rgb kSkin{226, 184, 146};
constexpr Rgb kMetal{176, 182, 192};
constexpr Rgb kLeather{104, 70, 44};
constexpr Rgb kTrousers{70, 58, 48};
constexpr Rgb kWood{132, 92, 52};
constexpr Rgb kHorse{128, 86, 54};
constexpr Rgb kMane{52, 36, 28};
constexpr float kFeetX = kFigureHotX, kFeetY = kFigureHotY;

using Part = Shape;

struct Frame {
  float dx, dy;  // the facing on screen (dy flattened by the view from above)
  float px, py;  // the facing turned a quarter to the right
  bool towardsViewer;
};

// A walk's swing of the legs in phase `frame` of kWalkFrames (-1..1), and how far a falling figure
// has tipped in phase `frame` of kFallFrames (flat on the ground at the last).
float walk_swing(int frame);
float fall_tip(int frame);

// Directions 0..5 as the figures face them, 6..11 the second ring between two of them.
Frame frame_of(int direction);
// Light on a round part (centre, radii) lit from the upper left: about 1 at its middle.
float round_light(float x, float y, float cx, float cy, float rx, float ry);

// A soldier's parts, his feet at (kFeetX, kFeetY): legs stepping by `step`, torso in the side
// colour, helmeted head, shield; a blade or spear held from the hand at `reach` along the facing.
Part legs(const Frame& f, float step);
Part torso(Rgb side);
Part head(const Frame& f);
Part shield(const Frame& f, Rgb side);
Part blade(const Frame& f, float reach, float lift, float length, bool spear);
// The part's colours at the precision of a 16-bit pixel; the part moved by (ox, oy).
Part quantized(Part part);
Part shifted(Part part, float ox, float oy);
// The horse under a rider whose ground point is (kRiderHotX, kRiderHotY); parts that lie behind the
// rider go to `behind`.
std::vector<Part> horse(const FigurePose& p, const Frame& f, std::vector<Part>& behind);

// A figure's picture: its parts front to back, its feet at (feetX, feetY), tipped backwards from
// its facing (`dx` its screen direction) by `tip` radians, over a shadow ellipse.
struct Upright {
  std::vector<Part> front;
  int width = kFigureWidth, height = kFigureHeight;
  float feetX = kFeetX, feetY = kFeetY;
  float tip = 0, dx = 1;
  float shadowRx = 7, shadowRy = 2.6f;
};
Canvas upright_picture(const Upright& u);

}  // namespace demodata
