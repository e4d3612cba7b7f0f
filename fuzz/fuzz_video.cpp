// Videos: a file opened as a video with its sound track (through the silent mixer), its first
// frames decoded and copied in each pixel format, a jump back; and the same file as an AVI stream.
#include <vector>

#include "fuzz_support.h"
#include "platform/sound/sound.h"
#include "platform/video/video.h"

namespace {

constexpr uint32_t kFrames = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  static plat::HDIGDRIVER driver = [] {
    plat::AIL_startup();
    plat::HDIGDRIVER d = nullptr;
    plat::AIL_waveOutOpen(&d, 22050, 16, 1);
    plat::video_set_sound_driver(d);
    return d;
  }();
  (void)driver;
  const std::string path = fuzz::write_scratch("fz.bik", data, size);
  static std::vector<uint8_t> screen(640 * 480 * 2);
  if (plat::HVIDEO v = plat::BinkOpen(path.c_str(), plat::kVideoAlpha)) {
    plat::VideoSummary summary;
    plat::BinkGetSummary(v, &summary);
    for (uint32_t n = 0; n < kFrames && n < summary.frameCount; ++n) {
      if (plat::BinkDoFrame(v)) {
        for (uint32_t type : {plat::kVideoSurface555, plat::kVideoSurface565, plat::kVideoSurface4444})
          plat::BinkCopyToBuffer(v, screen.data(), 640 * 2, 480, n * 7, n * 5, type);
      }
      plat::BinkNextFrame(v);
    }
    plat::BinkGoto(v, 1, 0);
    plat::BinkDoFrame(v);
    plat::BinkClose(v);
  }
  plat::AVIFileInit();
  plat::PAVISTREAM stream = nullptr;
  if (plat::AVIStreamOpenFromFileA(&stream, path.c_str())) {
    plat::AviStreamInfo info;
    plat::AVIStreamInfoA(stream, &info);
    for (int bits : {0, 16}) {
      if (plat::PGETFRAME frames = plat::AVIStreamGetFrameOpen(stream, bits)) {
        for (uint32_t n = 0; n < kFrames && n < info.length; ++n) plat::AVIStreamGetFrame(frames, n);
        plat::AVIStreamGetFrameClose(frames);
      }
    }
    plat::AVIStreamRelease(stream);
  }
  plat::AVIFileExit();
  return 0;
}
