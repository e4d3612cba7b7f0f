// CAnimItem::Parse: the "Dots:" block, its "DotList:" lines and the sampling of a route into dots.
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx3d/anim_item.h"
#include "gfx3d/anim_parse.h"
#include "gfx3d/anim_parse_ops.h"

namespace {

// A "DotList:" line holds at most this many points; longer lines are refused whole.
constexpr int kMaxDotListPoints = 50;
// A dot every this many steps along the route.
constexpr int16_t kDotSpacing = 20;
// dotCount is 16-bit: a route stops growing at this many dots.
constexpr size_t kMaxRouteDots = INT16_MAX;

// Steps along each segment in 16-bit arithmetic, the step counter running on across segments; a
// dot at the first point and after every kDotSpacing steps.
void sample_route(const std::vector<RouteDot>& points, std::vector<RouteDot>& route) {
  int16_t counter = kDotSpacing;
  for (size_t i = 1; i < points.size(); ++i) {
    const RouteDot a = points[i - 1], b = points[i];
    const int16_t dx = static_cast<int16_t>(b.x > a.x ? b.x - a.x : a.x - b.x);
    const int16_t dy = static_cast<int16_t>(b.y > a.y ? b.y - a.y : a.y - b.y);
    const int16_t sx = a.x <= b.x ? 1 : -1, sy = a.y <= b.y ? 1 : -1;
    const int16_t steps = dx >= dy ? dx : dy;
    int16_t err = static_cast<int16_t>(steps / 2);
    int16_t x = a.x, y = a.y;
    for (int16_t n = 0; n < steps; ++n) {
      if (counter >= kDotSpacing) {
        if (route.size() < kMaxRouteDots) route.push_back(RouteDot{x, y});
        counter = 0;
      }
      if (err < dx) {
        err = static_cast<int16_t>(err + dy);
        x = static_cast<int16_t>(x + sx);
      }
      if (err >= dx) {
        err = static_cast<int16_t>(err - dx);
        y = static_cast<int16_t>(y + sy);
      }
      counter = static_cast<int16_t>(counter + 1);
    }
  }
}

}  // namespace

bool CAnimItem::parse_dot_list(char* operands) {
  // Points "x,y" separated by ';': a pair without ',' ends the list, as does the last pair.
  std::vector<RouteDot> points;
  for (const char* pair = operands; pair;) {
    const char* comma = std::strchr(pair, ',');
    const char* semicolon = std::strchr(pair, ';');
    if (!comma || (semicolon && semicolon < comma)) break;
    if (points.size() == kMaxDotListPoints) return false;
    points.push_back(RouteDot{static_cast<int16_t>(anim_int(pair)), static_cast<int16_t>(anim_int(comma + 1))});
    pair = semicolon ? semicolon + 1 : nullptr;
  }
  for (size_t i = 0; i < points.size(); ++i) {
    const AnimDot dot(points[i].x, points[i].y, 0.0f);
    animDots.push_back(dot);
    if (i == 0) animDots.push_back(dot);
  }
  std::vector<RouteDot> route;
  sample_route(points, route);
  delete[] dots;
  dots = new RouteDot[route.size()];
  if (!route.empty()) std::memcpy(dots, route.data(), route.size() * sizeof(RouteDot));
  dotCount = static_cast<int16_t>(route.size());
  return true;
}

bool CAnimItem::parse_dots(char* line, CScriptStream& stream) {
  animDots.clear();
  const bool ended = read_anim_block(line, stream, "DotsEnd:", [&](const char* l) {
    if (const char* ops = anim_keyword(l, "DotList:")) {
      char list[kAnimLineLength + 1];
      std::strcpy(list, ops);
      parse_dot_list(list);
    } else {
      anim_time_line(l, &startMs, &durationMs);
    }
  });
  if (!ended) {
    // An unfinished route is no item and leaves no marks on the map.
    animDots.clear();
    delete[] dots;
    dots = nullptr;
    dotCount = 0;
    return false;
  }
  type = AI_DOTS;
  return true;
}
