/*
 * Plays one video while the caller waits. play_video finds the file, pauses the music and opens
 * the video; run_video then decodes each frame, copies it to the off-screen surface, stretches it
 * to the back buffer and presents it, until the frames run out or Esc is down. The surfaces come
 * from videoDisplay, which has to be filled before; without an off-screen surface or back buffer
 * the frames advance but are not drawn.
 */
#include "core/video_playback.h"

#include <algorithm>
#include <cstring>

#include "base/globals.h"
#include "core/hooks.h"
#include "core/sound_system.h"
#include "data/data_location.h"
#include "platform/sys/clock.h"
#include "platform/video/video.h"
#include "platform/window/input.h"

VideoDisplay videoDisplay;

namespace {

bool esc_down() { return (plat::GetAsyncKeyState(plat::VK_ESCAPE) & 0x8000) != 0; }

bool music_playing() { return musicStream && !(soundFlags.load() & SOUND_MUSIC_PAUSED); }

// The hook gets the first chance to present; the flip runs only when it returns false.
void present() {
  if (!coreHooks.presentVideoFrame() && videoDisplay.front) videoDisplay.front->Flip(plat::dd::DDFLIP_WAIT);
}

void clear_surface(plat::dd::Surface* s) {
  plat::dd::LockInfo info;
  if (!s || s->Lock(&info) != plat::dd::DD_OK) return;
  // Clears by pitch, not width, so padding at the row ends is included.
  std::memset(info.pixels, 0, static_cast<size_t>(info.pitch) * static_cast<size_t>(info.height));
  s->Unlock();
}

// Without a surface or a readable pixel format the copy falls back to 565.
uint32_t copy_type() {
  plat::dd::Surface* s = videoDisplay.front ? videoDisplay.front : videoDisplay.backBuffer;
  plat::dd::PixelFormat pf;
  if (!s || s->GetPixelFormat(&pf) != plat::dd::DD_OK) return plat::kVideoSurface565;
  return plat::video_surface_type(pf.rMask, pf.gMask, pf.bMask);
}

// Nearest-pixel stretch of `src` of the off-screen surface onto the band, keeping only the part of
// the band that lies on the back buffer (a screen smaller than the band).
void stretch_clipped(plat::dd::Surface* back, plat::dd::Surface* off, const plat::dd::Rect& src) {
  plat::dd::LockInfo to, from;
  if (back->Lock(&to) != plat::dd::DD_OK) return;
  if (off->Lock(&from) != plat::dd::DD_OK) {
    back->Unlock();
    return;
  }
  const plat::dd::Rect& dst = VIDEO_TARGET;
  const int64_t dw = dst.right - dst.left, dh = dst.bottom - dst.top;
  const int64_t sw = src.right - src.left, sh = src.bottom - src.top;
  // Only the loop ends are clipped; the scale still comes from the whole band. On an 800x600
  // buffer the picture is cut at column 800 and row 600, not shrunk.
  const int yEnd = std::min(dst.bottom, to.height), xEnd = std::min(dst.right, to.width);
  for (int y = std::max(dst.top, 0); y < yEnd; ++y) {
    // For a 640x480 source and the 1024x640 band, row 384 reads source row (384 - 64) * 480 / 640
    // = 240. Rounding down keeps the last row, 703, at 479, inside the source.
    const int64_t sy = src.top + (y - dst.top) * sh / dh;
    const uint8_t* srow = from.pixels + sy * from.pitch;
    uint8_t* drow = to.pixels + static_cast<int64_t>(y) * to.pitch;
    for (int x = std::max(dst.left, 0); x < xEnd; ++x) {
      const int64_t sx = src.left + (x - dst.left) * sw / dw;
      // Two bytes per pixel, so both surfaces must be 16-bit.
      std::memcpy(drow + x * 2, srow + sx * 2, 2);
    }
  }
  off->Unlock();
  back->Unlock();
}

void show_frame(plat::HVIDEO v, uint32_t type, const plat::dd::Rect& source) {
  plat::dd::Surface* off = videoDisplay.offscreen;
  plat::dd::Surface* back = videoDisplay.backBuffer;
  plat::dd::LockInfo info;
  if (!off || !back || off->Lock(&info) != plat::dd::DD_OK) return;
  // A video larger than the surface is cut to it.
  const uint32_t rows = std::min<uint32_t>(plat::video_height(v), static_cast<uint32_t>(info.height));
  plat::BinkCopyToBuffer(v, info.pixels, info.pitch, rows, 0, 0, type);
  off->Unlock();
  plat::dd::Rect src = source;
  src.right = std::min(src.right, off->width());
  src.bottom = std::min(src.bottom, off->height());
  if (src.right <= 0 || src.bottom <= 0) return;
  // Blt needs a target rectangle that lies wholly on the surface. Left and top are fixed at 0 and
  // 64, so right and bottom are enough to test.
  if (VIDEO_TARGET.right <= back->width() && VIDEO_TARGET.bottom <= back->height()) {
    back->Blt(&VIDEO_TARGET, off, &src, plat::dd::DDBLT_WAIT);
  } else {
    stretch_clipped(back, off, src);
  }
  present();
}

// Plays the open video; 0 when Esc ended it, else 1.
int run_video(plat::HVIDEO v) {
  const uint32_t type = copy_type();
  plat::VideoSummary summary;
  plat::BinkGetSummary(v, &summary);
  const plat::dd::Rect source{0, 0, static_cast<int32_t>(summary.width), static_cast<int32_t>(summary.height)};

  clear_surface(videoDisplay.offscreen);
  clear_surface(videoDisplay.backBuffer);
  present();
  // After a flip the back buffer can hold the earlier screen, which would show above and below the
  // band, so it is cleared again.
  clear_surface(videoDisplay.backBuffer);

  // Frames count from 1: the last one is the frame count itself.
  while (plat::video_current_frame(v) <= plat::video_frame_count(v) && !esc_down()) {
    plat::BinkDoFrame(v);
    show_frame(v, type, source);
    plat::BinkNextFrame(v);
    while (plat::BinkWait(v) && !esc_down()) plat::Sleep(1);
  }
  // The key is read afresh, so Esc held as the last frame ends counts as an abort too.
  if (!esc_down()) return 1;
  // Esc must not act on what comes next.
  while (esc_down()) plat::Sleep(1);
  return 0;
}

}  // namespace

int play_video(const char* name) {
  char path[PATH_BUFFER_SIZE] = {};
  if (!name) return 1;
  std::strncpy(path, name, sizeof path - 1);
  if (!locate_data_file(path)) return 1;
  // play_video leaves SOUND_MUSIC_PAUSED alone, so the same test after the video resumes the
  // stream, while music already flagged as paused stays paused.
  if (music_playing()) plat::AIL_pause_stream(musicStream, 1);
  int result = 1;
  if (plat::HVIDEO v = plat::BinkOpen(path, 0)) {
    result = run_video(v);
    plat::BinkClose(v);
  }
  if (music_playing()) plat::AIL_pause_stream(musicStream, 0);
  return result;
}
