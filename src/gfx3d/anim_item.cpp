#include "gfx3d/anim_item.h"

#include <cstdlib>

#include "base/screen_mode.h"
#include "gfx3d/hooks.h"
#include "gfx3d/mesh.h"
#include "gfx3d/texture.h"

CAnimItem* animItems[kAnimItemSlots] = {};
int32_t animItemCount = 0;
plat::HVIDEO animBinks[kAnimBinkSlots] = {};
plat::VideoSummary animBinkSummaries[kAnimBinkSlots];
std::vector<AnimDot> animDots;

CAnimItem::CAnimItem() {
  const AnimVec3 centre{screenWidth / 2, screenHeight / 2, 0};
  fromPos = toPos = curPos = centre;
}

CAnimItem::~CAnimItem() { Reset(); }

namespace {

// A picture's mark moves an earlier mark of its own entry that lies this close (each axis).
constexpr int kMarkNearness = 100;

// Pictures go ahead of the route dots, so the map draws them underneath; a picture ending near its
// own earlier mark moves that mark instead of adding one.
void place_picture_mark(const MapMark& mark) {
  const int32_t count = gfx3dHooks.mapMarkCount();
  for (int32_t i = 0; i < count; ++i) {
    MapMark* m = gfx3dHooks.mapMark(i);
    if (!m) break;
    if (m->entry == mark.entry && std::abs(m->x - mark.x) < kMarkNearness && std::abs(m->y - mark.y) < kMarkNearness) {
      m->x = mark.x;
      m->y = mark.y;
      return;
    }
    if (m->entry == kRouteDotEntry || m->entry == kRouteEndEntry) {
      gfx3dHooks.insertMapMark(i, mark);
      return;
    }
  }
  gfx3dHooks.appendMapMark(mark);
}

}  // namespace

void CAnimItem::add_map_marks() {
  if (type == AI_PICPERM)
    place_picture_mark(MapMark{graphicIndex, static_cast<int16_t>(toPos.x), static_cast<int16_t>(toPos.y)});
  if (dots) {
    for (int i = 0; i < dotCount; ++i)
      gfx3dHooks.appendMapMark(MapMark{i + 1 == dotCount ? kRouteEndEntry : kRouteDotEntry, dots[i].x, dots[i].y});
    delete[] dots;
    dots = nullptr;
    dotCount = 0;
  }
}

void CAnimItem::Reset() {
  if (!shared) {
    if (soundStream) {
      plat::AIL_pause_stream(soundStream, 1);
      plat::AIL_close_stream(soundStream);
    }
    if (texture) {
      texture->Release();
      delete texture;
    }
  }
  add_map_marks();
  if (!shared) {
    if (aviFrames) plat::AVIStreamGetFrameClose(aviFrames);
    if (aviStream) {
      plat::AVIStreamRelease(aviStream);
      plat::AVIFileExit();
    }
    if (meshOwned) delete mesh;
    if (bink) plat::BinkClose(bink);
  }
  set_empty_state();
}

void CAnimItem::set_empty_state() {
  bink = nullptr;
  binkSummary = plat::VideoSummary{};
  aviStream = nullptr;
  aviFrames = nullptr;
  aviInfo = plat::AviStreamInfo{};
  mesh = nullptr;
  type = AI_NONE;
  elapsedMs = 0;
  firstRun = 1;
  soundStream = nullptr;
  texture = nullptr;
  graphic = nullptr;
  dots = nullptr;
  dotCount = 0;
  meshOwned = 0;
  aviFrame = 0;
  scaleFrom = scaleTo = scaleCur = AnimScale{};
  blendFrom = blendTo = blendCur = 1.0f;
  rotFrom = rotTo = rotCur = AnimRot{};
  shared = 0;
  // A 3D item without "Move:" takes the depth 0, never one left from an older item.
  fromPos.z = toPos.z = curPos.z = 0;
}

void reset_anim_items() {
  for (CAnimItem*& item : animItems) {
    delete item;
    item = nullptr;
  }
  animItemCount = 0;
  for (int i = 0; i < kAnimBinkSlots; ++i) {
    if (animBinks[i]) plat::BinkClose(animBinks[i]);
    animBinks[i] = nullptr;
    animBinkSummaries[i] = plat::VideoSummary{};
  }
  animDots.clear();
}
