// CAnimItem::Run for the video items: AVI frames chosen by the item's time, Bink videos advanced
// one frame per call.
#include "gfx3d/anim_item.h"
#include "gfx3d/anim_run.h"
#include "gfx3d/texture.h"
#include "gfx3d/video_texture.h"

namespace {

// The length of the AVI stream in milliseconds (its own length × 1000 × scale / rate).
int64_t avi_length_ms(const plat::AviStreamInfo& info) {
  return info.rate ? int64_t{info.length} * 1000 * info.scale / info.rate : 0;
}

}  // namespace

// The frame follows the time since the item's start; past the video's end it loops when the
// duration is longer than the video, else the item ends. A frame is decoded only when its number
// changes (and while frame 0 is shown).
int CAnimItem::run_avi(int32_t t) {
  if (aviFrame >= aviInfo.length || t >= durationMs) return 2;
  interpolate_quad(t, durationMs);
  const uint32_t shown = aviFrame;
  if (!firstRun) {
    // 64-bit, so that long items of videos with large rates do not wrap around.
    const uint64_t perSecond = uint64_t{aviInfo.scale} * 1000;
    uint64_t frame = perSecond ? static_cast<uint64_t>(t) * aviInfo.rate / perSecond : 0;
    if (frame >= aviInfo.length) {
      if (durationMs <= avi_length_ms(aviInfo)) return 2;
      frame %= aviInfo.length;
    }
    aviFrame = static_cast<uint32_t>(frame);
  }
  firstRun = 0;
  if (aviFrame != shown || shown == 0) {
    if (const uint8_t* bitmap = plat::AVIStreamGetFrame(aviFrames, aviFrame))
      copy_video_frame_to_texture(bitmap, texture);
  }
  draw_quad();
  return 1;
}

// One frame per call whatever the time: the video's frames are numbered from 1, so frame n is the
// (n − 1)-th of frameCount. Without a duration the video plays once; with one it starts again
// after its last frame until the duration is over.
int CAnimItem::run_bink(int32_t t) {
  const uint32_t frames = binkSummary.frameCount;
  if (!bink || plat::video_current_frame(bink) - 1 >= frames || (durationMs != 0 && t >= durationMs)) return 2;
  interpolate_quad(t, runLengthMs);
  plat::BinkDoFrame(bink);
  plat::d3d::TextureLock lock;
  if (texture && texture->surface && texture->surface->Lock(&lock) == plat::d3d::D3D_OK) {
    plat::BinkCopyToBuffer(bink, lock.pixels, lock.pitch, binkSummary.height, 0, 0, plat::kVideoSurface4444);
    texture->surface->Unlock();
  }
  plat::BinkNextFrame(bink);
  if (plat::video_current_frame(bink) - 1 >= frames && durationMs != 0 && t < durationMs) plat::BinkGoto(bink, 1, 0);
  draw_quad();
  return 1;
}
