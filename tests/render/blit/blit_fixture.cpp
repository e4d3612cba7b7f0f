/*
 * Builds what a sprite drawer needs around it in a test: a framed pixel buffer, an exact copy of
 * the sprite bytes, and the format words, level tables and palette of one pixel format. SetUp()
 * runs before each test body, so colours set by a test replace entries of the random fill. A
 * target has to be installed before draw(), which picks the drawer by the format.
 */
#include "blit_fixture.h"

#include <cstring>
#include <memory>
#include <random>

#include "render/blit/default_sprite_drawer.h"
#include "render/blit/sprite_walk.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"

namespace blittest {

FramedTarget::FramedTarget(int width, int height, uint32_t seed)
    : width_(width), height_(height), stride_(width + 2 * kGuard),
      pixels_(static_cast<size_t>(stride_) * (height + 2 * kGuard)) {
  std::mt19937 rng(seed);
  // Equal sizes and seeds give equal pixels, guard included, so two targets can be compared whole
  // after drawing.
  for (uint16_t& p : pixels_) p = static_cast<uint16_t>(rng());
}

void FramedTarget::install(int left, int top, int right, int bottom) {
  set_render_target_clip(origin(), pitch_bytes(), height_, left, top, right, bottom);
}

void FramedTarget::fill(uint16_t value) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) at(x, y) = value;
}

ExactBytes::ExactBytes(const std::vector<uint8_t>& bytes) : data_(new uint8_t[bytes.size()]) {
  std::memcpy(data_.get(), bytes.data(), bytes.size());
}

void BlitTest::SetUp() {
  if (is565()) {
    set_colour_format_words(0xf800, 0x07e0, 0x001f);
  } else {
    set_colour_format_words(0x7c00, 0x03e0, 0x001f);
  }
  build_colour_level_tables(is565() ? 1 : 0);
  std::mt19937 rng(7);
  for (uint16_t& c : paletteBanks) c = static_cast<uint16_t>(rng());
}

void BlitTest::draw(int x, int y, const std::vector<uint8_t>& bytes, uint32_t param) {
  const ExactBytes exact(bytes);
  (is565() ? draw_default_sprite_565 : draw_default_sprite_555)(x, y, exact.sprite(), param);
}

void BlitTest::set_colour(int bank, int slice, int byteOffset, uint16_t value) {
  // A bank is 8192 bytes, 32 slices of 256. byteOffset counts bytes, so neighbouring colours are 2
  // apart: bank 1, slice 15, offset 0x24 is byte 8192 + 3840 + 36 = 12068.
  uint8_t* p = reinterpret_cast<uint8_t*>(paletteBanks) + bank * 8192 + slice * 256 + byteOffset;
  p[0] = static_cast<uint8_t>(value & 0xff);
  p[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t BlitTest::colour(int bank, int slice, int byteOffset) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(paletteBanks) + bank * 8192 + slice * 256 + byteOffset;
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::string format_name(const ::testing::TestParamInfo<bool>& info) { return info.param ? "565" : "555"; }

}  // namespace blittest
