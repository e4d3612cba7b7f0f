#include "platform/window/present.h"

#include <SDL.h>

#include <cstring>
#include <mutex>

#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

std::mutex g_slotMutex;
PresentedFrame g_slot;

// Main thread only.
SDL_Texture* g_texture = nullptr;
int g_texW = 0, g_texH = 0;
PresentFormat g_texFormat = PresentFormat::Rgb565;
uint64_t g_shown = 0;
std::vector<uint16_t> g_upload;

}  // namespace

void present_submit(const void* pixels, int width, int height, int pitch, PresentFormat format) {
  if (!pixels || width <= 0 || height <= 0 || pitch < width * 2) return;
  {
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
  wake_main_thread();
}

PresentedFrame presented_frame() {
  std::lock_guard<std::mutex> lock(g_slotMutex);
  return g_slot;
}

uint64_t presented_serial() {
  std::lock_guard<std::mutex> lock(g_slotMutex);
  return g_slot.serial;
}

void present_to_window() {
  SDL_Renderer* r = detail::main_renderer();
  if (!r) return;
  int w, h;
  PresentFormat fmt;
  {
    std::lock_guard<std::mutex> lock(g_slotMutex);
    if (g_slot.serial == g_shown || g_slot.serial == 0) return;
    g_shown = g_slot.serial;
    w = g_slot.width;
    h = g_slot.height;
    fmt = g_slot.format;
    g_upload = g_slot.pixels;
  }
  if (!g_texture || g_texW != w || g_texH != h || g_texFormat != fmt) {
    if (g_texture) SDL_DestroyTexture(g_texture);
    g_texture = SDL_CreateTexture(r, fmt == PresentFormat::Rgb565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB555,
                                  SDL_TEXTUREACCESS_STREAMING, w, h);
    g_texW = w;
    g_texH = h;
    g_texFormat = fmt;
    if (!g_texture) return;
  }
  SDL_UpdateTexture(g_texture, nullptr, g_upload.data(), w * 2);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderCopy(r, g_texture, nullptr, nullptr);
  SDL_RenderPresent(r);
}

void present_reset() {
  std::lock_guard<std::mutex> lock(g_slotMutex);
  g_slot = PresentedFrame{};
  g_shown = 0;
}

namespace detail {
void present_release_window() {
  if (g_texture) SDL_DestroyTexture(g_texture);
  g_texture = nullptr;
  g_texW = g_texH = 0;
  g_shown = 0;
}
}  // namespace detail

}  // namespace plat
