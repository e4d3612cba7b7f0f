// The battle frame without a display: a screen mode (1024 x 768 or 800 x 600, 5-6-5 or 5-5-5) with
// the colour tables of that format, the off-screen block with the ground cache and a frame in
// memory, and frames drawn through render_view into it with the battle view wired in. Checksums and
// pixel probes of the frame and the cache. The destructor puts the screen mode, the pixel format,
// the colour tables and the display words back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace battlegen {

struct HarnessMode {
  int32_t width = 1024;
  int32_t height = 768;
  bool rgb565 = true;
};

class FrameHarness {
 public:
  explicit FrameHarness(const HarnessMode& mode = {});
  ~FrameHarness();
  FrameHarness(const FrameHarness&) = delete;
  FrameHarness& operator=(const FrameHarness&) = delete;

  // Without the off-screen block the view draws straight into the frame.
  void set_ground_cache(bool present);
  // One frame at this scroll position and game mouse (map pixels).
  void draw(int32_t scrollX, int32_t scrollY, int32_t mouseX = 0, int32_t mouseY = 0);
  // Fills frame and cache with a value no tile produces, so untouched pixels show.
  void poison(uint16_t value);

  uint16_t frame_pixel(int32_t x, int32_t y) const { return frame_[static_cast<size_t>(y) * mode_.width + x]; }
  uint16_t cache_pixel(int32_t x, int32_t y) const;
  // FNV-1a over the rows [top, bottom) of the frame or the cache.
  uint64_t frame_checksum(int32_t top = 0, int32_t bottom = -1) const;
  uint64_t cache_checksum(int32_t top = 0, int32_t bottom = -1) const;
  const HarnessMode& mode() const { return mode_; }
  uint16_t* frame_pixels() { return frame_.data(); }

 private:
  HarnessMode mode_;
  std::vector<uint16_t> frame_;
  std::vector<uint8_t> block_;  // the off-screen block: the ground cache, then the system frame
};

}  // namespace battlegen
