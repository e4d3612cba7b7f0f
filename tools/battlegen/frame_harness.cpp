/*
 * Sets up the globals that a display driver would provide and lets render_view draw battle frames
 * into plain memory. The constructor fixes size and colour format, builds the tables and hooks in
 * the battle view; draw then passes scroll and mouse through displayHooks. Pixels end up in
 * frame_, while block_ backs the ground cache, and the checksums read either one. All of this is
 * shared global state, so two harnesses must not be alive together.
 */
#include "battlegen/frame_harness.h"

#include <algorithm>

#include "base/screen_mode.h"
#include "display/cdisplay.h"
#include "display/frame_present.h"
#include "display/hooks.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "view/battle_frame.h"

namespace battlegen {

namespace {

// Takes each pixel low byte first, whatever the machine's byte order: 0xF81F goes in as 0x1F, then
// 0xF8.
uint64_t fnv(const uint16_t* pixels, size_t count) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < count; ++i) {
    h = (h ^ (pixels[i] & 0xFF)) * 1099511628211ull;
    h = (h ^ (pixels[i] >> 8)) * 1099511628211ull;
  }
  return h;
}

}  // namespace

FrameHarness::FrameHarness(const HarnessMode& mode) : mode_(mode) {
  screenWidth = mode.width;
  screenHeight = mode.height;
  // The format words come before build_fade_tables, so that the tables are built for this format.
  // Green has six bits in 0x07E0 and five in 0x03E0.
  if (mode.rgb565)
    set_colour_format_words(0xF800, 0x07E0, 0x001F);
  else
    set_colour_format_words(0x7C00, 0x03E0, 0x001F);
  build_fade_tables();  // as the driver's mode set does: the colour drawers blend through them
  frame_.assign(static_cast<size_t>(mode.width) * mode.height, 0);
  set_ground_cache(true);
  displayHooks.drawBattleView = draw_battle_view;
  displayHooks.drawBattleViewStub = draw_battle_view_stub;
}

FrameHarness::~FrameHarness() {
  // Takes the global pointers out of block_ before the vector is destroyed.
  set_ground_cache(false);
  reset_display_hooks();
  reset_render_target();
  reset_colour_format_words();
  reset_colour_level_tables();
  reset_screen_mode();
}

void FrameHarness::set_ground_cache(bool present) {
  // Bytes of one picture at two bytes a pixel: 1024 x 768 gives 1,572,864, and the block holds two
  // of them. The pointers are set after assign, which may move the storage.
  const int32_t half = mode_.width * mode_.height * 2;
  if (present) {
    block_.assign(2 * static_cast<size_t>(half), 0);
    groundCache = block_.data();
    frameBuffer = block_.data() + half;
    offscreenHalfBytes = half;
    offscreenPitch = mode_.width * 2;
    offscreenBlockExists = 1;
  } else {
    block_.clear();
    groundCache = frameBuffer = nullptr;
    offscreenHalfBytes = offscreenPitch = 0;
    offscreenBlockExists = 0;
  }
}

void FrameHarness::draw(int32_t scrollX, int32_t scrollY, int32_t mouseX, int32_t mouseY) {
  displayHooks.viewScroll[0] = scrollX;
  displayHooks.viewScroll[1] = scrollY;
  displayHooks.gameMouse[0] = mouseX;
  displayHooks.gameMouse[1] = mouseY;
  // The first argument is the row pitch in bytes, twice the width in pixels.
  render_view(mode_.width * 2, mode_.width, mode_.height, reinterpret_cast<uint8_t*>(frame_.data()));
}

void FrameHarness::poison(uint16_t value) {
  std::fill(frame_.begin(), frame_.end(), value);
  auto* cache = reinterpret_cast<uint16_t*>(block_.data());
  // A quarter of the byte size is the pixel count of the first half, so only the ground cache is
  // filled. Without a block the count is 0 and nothing is written.
  std::fill(cache, cache + block_.size() / 4, value);
}

// Needs the ground cache to be present, as does cache_checksum: without it block_ is empty.
uint16_t FrameHarness::cache_pixel(int32_t x, int32_t y) const {
  const auto* cache = reinterpret_cast<const uint16_t*>(block_.data());
  return cache[static_cast<size_t>(y) * mode_.width + x];
}

uint64_t FrameHarness::frame_checksum(int32_t top, int32_t bottom) const {
  if (bottom < 0) bottom = mode_.height;
  // Rows 100 to 200 at width 1024 start at pixel 102,400 and cover as many pixels.
  return fnv(frame_.data() + static_cast<size_t>(top) * mode_.width, static_cast<size_t>(bottom - top) * mode_.width);
}

uint64_t FrameHarness::cache_checksum(int32_t top, int32_t bottom) const {
  if (bottom < 0) bottom = mode_.height;
  const auto* cache = reinterpret_cast<const uint16_t*>(block_.data());
  return fnv(cache + static_cast<size_t>(top) * mode_.width, static_cast<size_t>(bottom - top) * mode_.width);
}

}  // namespace battlegen
