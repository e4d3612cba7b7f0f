// The present slot: the last finished frame, handed over by the surfaces (flip, blits into the
// primary, unlocks of the primary) and shown by the main thread's pump on the real back end (through
// an SDL streaming texture of the same 16-bit format, scaled to the window); a frame the main thread
// presents itself is shown at once. Headless, the slot is the inspectable frame.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

enum class PresentFormat : uint8_t { Rgb565, Rgb555 };

struct PresentedFrame {
  int width = 0;
  int height = 0;
  PresentFormat format = PresentFormat::Rgb565;
  std::vector<uint16_t> pixels;  // width * height, rows back to back
  uint64_t serial = 0;           // counts the frames handed over; 0 before the first
};

// Copies a frame into the slot (any thread) and wakes the main thread; on the main thread, shows it.
void present_submit(const void* pixels, int width, int height, int pitch, PresentFormat format);
// The frame in the slot (a copy).
PresentedFrame presented_frame();
// Copies the slot's frame into `into` when it is newer than the one there (its storage reused, so a
// frame shown each tick costs no allocation); false when there is none newer.
bool copy_newer_presented_frame(PresentedFrame& into);
uint64_t presented_serial();

}  // namespace plat
