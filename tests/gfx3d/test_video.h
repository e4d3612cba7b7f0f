// What the animation tests that play videos share: a generated four-colour video and a texel read.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "gfx3d/texture.h"
#include "testdata/media.h"

namespace gh2test {

// The 16-bit texel at (x, y) of a texture's surface.
inline uint16_t texel(CTexture* t, int x, int y) {
  plat::d3d::TextureLock lk;
  EXPECT_EQ(t->surface->Lock(&lk), 0);
  const uint16_t v = reinterpret_cast<const uint16_t*>(lk.pixels + y * lk.pitch)[x];
  t->surface->Unlock();
  return v;
}

// Four solid frames (red, green, blue, white) of 32 × 16 pixels at 10 frames a second: 400 ms.
inline void write_video(const std::string& path) {
  testdata::TestVideo video;
  video.width = 32;
  video.height = 16;
  video.frames = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  ASSERT_TRUE(testdata::write_test_video(path, video));
}

}  // namespace gh2test
