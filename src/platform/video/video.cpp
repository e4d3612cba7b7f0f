// Videos played frame by frame, with their timing on the injectable clock and their sound through
// the sound library's device.
#include "platform/video/video.h"
#include "platform/video/reset.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/sys/paths.h"
#include "platform/video/decoder.h"

namespace plat {

struct Video {
  vid::FrameDecoder decoder;
  uint32_t flags = 0;
  uint32_t current = 1;    // 1-based; frame count + 1 after the last frame
  bool sequential = true;  // the current frame was reached by playing on, not by a jump
  bool timing = false;     // the clock runs from the first frame shown
  int64_t startCounter = 0;
  uint32_t startFrame = 1;
  std::vector<uint8_t> sound;  // the whole sound track in the device format
  DeviceFormat soundFormat;
  bool soundOn = false;
};

namespace {

std::atomic<DigitalDriver*> g_soundDriver{nullptr};
std::mutex g_soundMutex;
Video* g_soundOwner = nullptr;  // the video whose sound the device plays
// The device that plays the owner's sound: it must be stopped there even after the sound driver
// of videos changed, since that device reads the owner's memory.
DigitalDriver* g_soundOwnerDriver = nullptr;

void stop_sound(Video* v) {
  std::lock_guard<std::mutex> lock(g_soundMutex);
  if (g_soundOwner == v) {
    video_sound_stop(g_soundOwnerDriver);
    g_soundOwner = nullptr;
    g_soundOwnerDriver = nullptr;
  }
  v->soundOn = false;
}

// Plays the sound track from the time of the current frame on.
void start_sound(Video* v) {
  DigitalDriver* driver = g_soundDriver.load();
  if (v->sound.empty() || !driver) return;
  const size_t frameBytes = static_cast<size_t>(v->soundFormat.bits / 8 * v->soundFormat.channels);
  const uint64_t offsetFrames = static_cast<uint64_t>(v->current - 1) * v->decoder.rate_div() *
                                static_cast<uint64_t>(v->soundFormat.rate) / v->decoder.rate();
  const size_t offset = static_cast<size_t>(offsetFrames) * frameBytes;
  std::lock_guard<std::mutex> lock(g_soundMutex);
  if (offset >= v->sound.size()) return;
  if (video_sound_start(driver, v->sound.data() + offset, v->sound.size() - offset, 127)) {
    g_soundOwner = v;
    g_soundOwnerDriver = driver;
    v->soundOn = true;
  }
}

uint16_t pack565(const uint8_t* p) {
  return static_cast<uint16_t>(((p[2] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[0] >> 3));
}
uint16_t pack555(const uint8_t* p) {
  return static_cast<uint16_t>(((p[2] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[0] >> 3));
}
uint16_t pack4444(const uint8_t* p, bool alpha) {
  const unsigned a = alpha ? p[3] >> 4 : 15;
  return static_cast<uint16_t>((a << 12) | ((p[2] >> 4) << 8) | ((p[1] >> 4) << 4) | (p[0] >> 4));
}

}  // namespace

void video_set_sound_driver(HDIGDRIVER driver) { g_soundDriver.store(driver); }

void reset_video_state() { g_soundDriver.store(nullptr); }

uint32_t video_surface_type(uint32_t redMask, uint32_t, uint32_t) {
  return redMask == 0xF800 ? kVideoSurface565 : kVideoSurface555;
}

HVIDEO BinkOpen(const char* fileName, uint32_t flags) {
  if (!fileName || !*fileName) return nullptr;
  auto* v = new Video;
  const std::string host = host_path(fileName).string();
  if (!v->decoder.Open(host)) {
    delete v;
    return nullptr;
  }
  v->flags = flags;
  if (DigitalDriver* driver = g_soundDriver.load()) {
    v->soundFormat = AIL_device_format(driver);
    if (v->soundFormat.rate > 0) {
      v->sound = vid::decode_sound_track(host, v->soundFormat.rate, v->soundFormat.bits, v->soundFormat.channels);
    }
  }
  return v;
}

void BinkClose(HVIDEO v) {
  if (!v) return;
  stop_sound(v);
  delete v;
}

int BinkGetSummary(HVIDEO v, VideoSummary* summary) {
  if (!v || !summary) return 0;
  summary->width = v->decoder.width();
  summary->height = v->decoder.height();
  summary->frameCount = v->decoder.frame_count();
  summary->frameRate = v->decoder.rate();
  summary->frameRateDiv = v->decoder.rate_div();
  summary->hasAlpha = v->decoder.has_alpha() ? 1 : 0;
  summary->hasSound = v->sound.empty() ? 0 : 1;
  return 1;
}

uint32_t video_width(HVIDEO v) { return v ? v->decoder.width() : 0; }
uint32_t video_height(HVIDEO v) { return v ? v->decoder.height() : 0; }
uint32_t video_frame_count(HVIDEO v) { return v ? v->decoder.frame_count() : 0; }
uint32_t video_current_frame(HVIDEO v) { return v ? v->current : 0; }

void BinkGoto(HVIDEO v, uint32_t frame, uint32_t) {
  if (!v) return;
  stop_sound(v);
  const uint32_t count = v->decoder.frame_count();
  v->current = frame < 1 ? 1 : (frame > count ? count : frame);
  v->sequential = false;
  v->timing = false;
}

int BinkDoFrame(HVIDEO v) {
  if (!v || v->current > v->decoder.frame_count()) return 0;
  if (!v->decoder.Seek(v->current - 1)) return 0;
  if (!v->timing) {
    v->timing = true;
    v->startCounter = clock().Counter();
    v->startFrame = v->current;
  }
  if (v->sequential && !v->soundOn) start_sound(v);
  return 1;
}

void BinkNextFrame(HVIDEO v) {
  if (!v) return;
  if (v->current <= v->decoder.frame_count()) ++v->current;
  v->sequential = true;
}

int BinkWait(HVIDEO v) {
  if (!v || !v->timing) return 0;
  Clock& c = clock();
  const __int128 due =
      static_cast<__int128>(v->current - v->startFrame) * c.Frequency() * v->decoder.rate_div() / v->decoder.rate();
  return c.Counter() - v->startCounter < due ? 1 : 0;
}

int BinkCopyToBuffer(HVIDEO v, void* dest, int pitch, uint32_t height, uint32_t x, uint32_t y, uint32_t type) {
  if (!v || !dest || pitch <= 0 || v->decoder.held() < 0) return 0;
  const uint32_t w = v->decoder.width();
  // `height` is the destination's height: rows from y on are cut there.
  if (y >= height) return 1;
  const uint32_t rowsAvail = std::min(height - y, v->decoder.height());
  // Cut the rows at the pitch so that nothing is written past a row's end.
  const uint64_t room = static_cast<uint64_t>(pitch) / 2;
  if (x >= room) return 1;
  const uint32_t cols = static_cast<uint32_t>(std::min<uint64_t>(w, room - x));
  const bool alpha = (v->flags & kVideoAlpha) && v->decoder.has_alpha();
  const uint8_t* src = v->decoder.bgra().data();
  auto* base = static_cast<uint8_t*>(dest);
  for (uint32_t r = 0; r < rowsAvail; ++r) {
    uint8_t* row = base + static_cast<size_t>(y + r) * static_cast<size_t>(pitch) + x * 2u;
    const uint8_t* s = src + static_cast<size_t>(r) * w * 4;
    for (uint32_t c = 0; c < cols; ++c, s += 4) {
      uint16_t px;
      if (type == kVideoSurface565)
        px = pack565(s);
      else if (type == kVideoSurface4444)
        px = pack4444(s, alpha);
      else
        px = pack555(s);
      std::memcpy(row + c * 2u, &px, 2);
    }
  }
  return 1;
}

}  // namespace plat
