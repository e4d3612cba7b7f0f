/*
 * Keeps a single frame behind a mutex. A submit overwrites it and raises its serial, and a reader
 * compares serials to learn whether it has already taken that frame. Frames are replaced, not
 * queued, so a slow reader sees just the latest one.
 */
#include "platform/window/present.h"

#include <cstring>
#include <mutex>

#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

std::mutex g_slotMutex;
PresentedFrame g_slot;

}  // namespace

void present_submit(const void* pixels, int width, int height, int pitch, PresentFormat format) {
  // The pitch counts bytes and a pixel takes two, so a 640 pixel row needs a pitch of at least
  // 1280.
  if (!pixels || width <= 0 || height <= 0 || pitch < width * 2) return;
  {
    // Released before ShowPresented below, which takes the same mutex again through
    // copy_newer_presented_frame and would otherwise deadlock.
    std::lock_guard<std::mutex> lock(g_slotMutex);
    g_slot.width = width;
    g_slot.height = height;
    g_slot.format = format;
    g_slot.pixels.resize(static_cast<size_t>(width) * height);
    const auto* src = static_cast<const uint8_t*>(pixels);
    for (int y = 0; y < height; ++y)
      std::memcpy(&g_slot.pixels[static_cast<size_t>(y) * width], src + static_cast<size_t>(y) * pitch,
                  static_cast<size_t>(width) * 2);
    ++g_slot.serial;
  }
  // The main thread shows its own frames at once: it does not pump while it draws.
  if (on_main_thread()) {
    if (Window* w = main_window()) w->backend->ShowPresented(*w);
    return;
  }
  wake_main_thread();
}

PresentedFrame presented_frame() {
  std::lock_guard<std::mutex> lock(g_slotMutex);
  return g_slot;
}

bool copy_newer_presented_frame(PresentedFrame& into) {
  std::lock_guard<std::mutex> lock(g_slotMutex);
  // Tested for a difference, not for a higher number, because a reset starts the count again.
  if (g_slot.serial == 0 || g_slot.serial == into.serial) return false;
  into.width = g_slot.width;
  into.height = g_slot.height;
  into.format = g_slot.format;
  into.pixels.assign(g_slot.pixels.begin(), g_slot.pixels.end());
  into.serial = g_slot.serial;
  return true;
}

uint64_t presented_serial() {
  std::lock_guard<std::mutex> lock(g_slotMutex);
  return g_slot.serial;
}

namespace detail {
void reset_present() {
  std::lock_guard<std::mutex> lock(g_slotMutex);
  g_slot = PresentedFrame{};
}
}  // namespace detail

}  // namespace plat
