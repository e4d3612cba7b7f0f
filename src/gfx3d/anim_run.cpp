// CAnimItem::Run: the item's clock, sounds, pictures and the items of the campaign map.
#include "gfx3d/anim_run.h"

#include <algorithm>
#include <cmath>

#include "base/shared_flags.h"
#include "data/ghlib.h"
#include "data/lib_sprite.h"
#include "display/frame_present.h"
#include "gfx3d/anim_item.h"
#include "gfx3d/anim_quad.h"
#include "gfx3d/hooks.h"
#include "gfx3d/texture.h"
#include "platform/sys/thread.h"
#include "render/blit/sprite_draw_table.h"

int32_t anim_lerp(int32_t from, int32_t to, int32_t t, int32_t d) {
  if (d == 0) return to;
  const int64_t value = from + (static_cast<int64_t>(to) - from) * t / d;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

float anim_lerp(float from, float to, int32_t t, int32_t d) {
  if (d == 0) return to;
  return from + (to - from) * static_cast<float>(t) / static_cast<float>(d);
}

int32_t anim_trunc(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483520.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

uint32_t anim_colour(float opacity) {
  const float a = opacity * 255.0f;
  const uint32_t alpha = a >= 255.0f ? 255u : a > 0.0f ? static_cast<uint32_t>(a) : 0u;
  return alpha << 24 | 0xFFFFFFu;
}

namespace {

// The element's geometry; false without a map view.
bool map_view(const MenuElement* view, MapViewGeometry* g) { return view && gfx3dHooks.mapViewGeometry(view, g); }

// The top-left corner of the map on the screen.
int64_t map_origin_x(const MapViewGeometry& g) { return int64_t{g.screenX} - g.scrollX; }
int64_t map_origin_y(const MapViewGeometry& g) { return int64_t{g.screenY} - g.scrollY; }

// Keeps the view inside the map (the campaign's map picture, else the element's map size).
int32_t clamp_scroll(int32_t scroll, int32_t view, int32_t map) {
  int64_t s = scroll;
  if (s + view >= map) s = static_cast<int64_t>(map) - view - 1;
  if (s < 0) s = 0;
  return static_cast<int32_t>(std::min<int64_t>(s, INT32_MAX));
}

void scroll_view(MenuElement* view, const MapViewGeometry& g, int32_t x, int32_t y) {
  int32_t mapWidth = g.mapWidth, mapHeight = g.mapHeight;
  if (!gfx3dHooks.campaignMapPicture(&mapWidth, &mapHeight)) {
    mapWidth = g.mapWidth;
    mapHeight = g.mapHeight;
  }
  gfx3dHooks.setMapViewScroll(view, clamp_scroll(x, g.width, mapWidth), clamp_scroll(y, g.height, mapHeight));
}

// Draws a sprite of the menu archive centred on (x, y) with the default drawers.
void draw_centred(const RleSprite* sprite, int64_t x, int64_t y) {
  const int16_t width = static_cast<int16_t>(sprite_width(*sprite));
  const int16_t height = static_cast<int16_t>(sprite_height(*sprite));
  x += sprite_hot_x(*sprite) - width / 2;
  y += sprite_hot_y(*sprite) - height / 2;
  const auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  sprite_drawer(SDT_ROW_DEFAULT, *sprite)(clamp32(x), clamp32(y), sprite, spriteParam);
}

void close_3d_pass() {
  if (plat::flags_test(runFlags, RF_3D_PASS)) end_3d_pass();
}

}  // namespace

int CAnimItem::Run(int32_t ms) {
  elapsedMs = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(elapsedMs) + ms, INT32_MAX));
  if (elapsedMs < startMs) return 0;
  const int32_t t = static_cast<int32_t>(static_cast<int64_t>(elapsedMs) - startMs);
  switch (type) {
    case AI_SOUND: return run_sound(1);
    case AI_BGSOUND: return run_sound(0);
    case AI_PICPERM: return run_picperm(t);
    case AI_PIC: return run_pic(t);
    case AI_SETMAP: return run_setmap();
    case AI_SCROLLMAP: return run_scrollmap(t);
    case AI_DOTS: return run_dots(t);
    case AI_AVI: return run_avi(t);
    case AI_3DO: return run_3do(t);
    case AI_BINK: return run_bink(t);
    default: return 2;
  }
}

// A one-shot sound (loops 1) runs until its stream is done; a background sound (loops 0, endless)
// never keeps the script alive and plays until its item is reset. A stream that failed to open has
// nothing to wait for.
int CAnimItem::run_sound(int32_t loops) {
  if (!soundStream) return 2;
  if (firstRun) {
    firstRun = 0;
    plat::AIL_set_stream_volume(soundStream, curPos.x);
    plat::AIL_set_stream_loop_count(soundStream, loops);
    plat::AIL_start_stream(soundStream);
    return loops == 1 ? 1 : 2;
  }
  if (loops != 1) return 2;
  return plat::AIL_stream_status(soundStream) != plat::kSoundDone ? 1 : 2;
}

// Shown over the map until its time is over; afterwards the map mark that its reset leaves takes
// its place.
int CAnimItem::run_picperm(int32_t t) {
  MapViewGeometry g;
  if (t >= durationMs || !map_view(mapView, &g)) return 2;
  curPos.x = anim_lerp(fromPos.x, toPos.x, t, durationMs);
  curPos.y = anim_lerp(fromPos.y, toPos.y, t, durationMs);
  close_3d_pass();
  if (graphic) draw_centred(graphic, map_origin_x(g) + curPos.x, map_origin_y(g) + curPos.y);
  return 1;
}

int CAnimItem::run_setmap() {
  MapViewGeometry g;
  if (!firstRun || !map_view(mapView, &g)) return 2;
  scroll_view(mapView, g, fromPos.x, fromPos.y);
  firstRun = 0;
  return 2;
}

int CAnimItem::run_scrollmap(int32_t t) {
  MapViewGeometry g;
  if (!map_view(mapView, &g)) return 2;
  if (firstRun) {
    fromPos.x = curPos.x = g.scrollX;
    fromPos.y = curPos.y = g.scrollY;
    firstRun = 0;
  }
  if (t >= durationMs) return 2;
  curPos.x = anim_lerp(fromPos.x, toPos.x, t, durationMs);
  curPos.y = anim_lerp(fromPos.y, toPos.y, t, durationMs);
  scroll_view(mapView, g, curPos.x, curPos.y);
  return 1;
}

// The route grows over the item's duration (a duration of 0 counts as 1 ms) and then stays whole
// until the script ends; it never keeps the script alive.
int CAnimItem::run_dots(int32_t t) {
  MapViewGeometry g;
  if (!map_view(mapView, &g)) return 2;
  close_3d_pass();
  const RleSprite* dot = lib_sprite(menuLib, kRouteDotEntry, nullptr);
  if (!dot || !dots) return 2;
  const int64_t duration = durationMs ? durationMs : 1;
  const int64_t shown = int64_t{dotCount} * t / duration;
  for (int i = 0; i < dotCount && i <= shown; ++i)
    draw_centred(dot, map_origin_x(g) + dots[i].x, map_origin_y(g) + dots[i].y);
  return 2;
}

void CAnimItem::interpolate_quad(int32_t t, int32_t d) {
  curPos.x = anim_lerp(fromPos.x, toPos.x, t, d);
  curPos.y = anim_lerp(fromPos.y, toPos.y, t, d);
  scaleCur.x = anim_lerp(scaleFrom.x, scaleTo.x, t, d);
  scaleCur.y = anim_lerp(scaleFrom.y, scaleTo.y, t, d);
  rotCur.x = anim_lerp(rotFrom.x, rotTo.x, t, d);
  blendCur = anim_lerp(blendFrom, blendTo, t, d);
}

// The 256 × 256 quad around curPos, scaled and turned in the screen plane, corners top right, top
// left, bottom right, bottom left at rotation 0.
void CAnimItem::draw_quad() {
  static constexpr float kCorners[4][2] = {{128, -128}, {-128, -128}, {128, 128}, {-128, 128}};
  const float c = std::cos(rotCur.x), s = std::sin(rotCur.x);
  int32_t xy[8];
  for (int i = 0; i < 4; ++i) {
    const float x = kCorners[i][0] * scaleCur.x, y = kCorners[i][1] * scaleCur.y;
    xy[2 * i] =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{anim_trunc(x * c - y * s)} + curPos.x, INT32_MIN, INT32_MAX));
    xy[2 * i + 1] =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{anim_trunc(x * s + y * c)} + curPos.y, INT32_MIN, INT32_MAX));
  }
  draw_anim_quad(xy[0], xy[1], xy[2], xy[3], xy[4], xy[5], xy[6], xy[7], texture ? texture->GetTexture() : nullptr,
                 anim_colour(blendCur));
}

int CAnimItem::run_pic(int32_t t) {
  if (t >= durationMs) return 2;
  interpolate_quad(t, durationMs);
  draw_quad();
  return 1;
}
