// The small records of the animation scripts that other libraries share: the item types, the map
// marks that the campaign keeps (and saves) and the points of "DotList:" lines.
#pragma once

#include <cstdint>

// What an animation item is; the keyword that makes each type is in anim_parse.h.
enum AnimItemType : int32_t {
  AI_NONE = 0,
  AI_SOUND = 1,
  AI_BGSOUND = 2,
  AI_PICPERM = 3,
  AI_PIC = 4,
  AI_SETMAP = 5,
  AI_SCROLLMAP = 6,
  AI_DOTS = 7,
  AI_AVI = 8,
  AI_3DO = 9,
  AI_BINK = 10,
};

// A picture the campaign map shows: a menu archive entry at x, y in campaign-map pixels. Route
// dots are entry 5, the last dot of a route entry 4.
struct MapMark {
  int32_t entry = 0;
  int16_t x = 0;
  int16_t y = 0;
};
static_assert(sizeof(MapMark) == 8);

constexpr int32_t kRouteDotEntry = 5;
constexpr int32_t kRouteEndEntry = 4;

// A point of a "DotList:" line.
struct AnimDot {
  AnimDot() = default;
  AnimDot(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
  float GetX() const { return x; }
  float GetY() const { return y; }
  float GetZ() const { return z; }
  float x = 0, y = 0, z = 0;
};

// One dot of a sampled route, in campaign-map pixels.
struct RouteDot {
  int16_t x = 0;
  int16_t y = 0;
};

// The map cut-out element of a menu (declared by the menu system, element type 4).
struct MenuElement;
constexpr int32_t kMenuCutElement = 4;
