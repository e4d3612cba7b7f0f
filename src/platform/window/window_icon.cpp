// Window icons from built-in "ICON" resources: uncompressed 24- or 32-bit BMP pictures.
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/sys/byte_order.h"
#include "platform/sys/resources.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
constexpr int32_t kMaxIconSide = 256;

// Decodes the picture into 0xAARRGGBB pixels, top row first; false for anything else.
bool decode_bmp(const uint8_t* data, size_t size, std::vector<uint32_t>& out, int& width, int& height) {
  // The size is checked first, so the header fields read below, all within these 54 bytes, lie
  // inside the data.
  if (size < kFileHeader + kInfoHeader || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t pixelOffset = load_le<uint32_t>(data + 10);
  const uint8_t* info = data + kFileHeader;
  if (load_le<uint32_t>(info) < kInfoHeader) return false;
  const int32_t w = load_le<int32_t>(info + 4);
  const int32_t rawH = load_le<int32_t>(info + 8);
  const uint16_t bits = load_le<uint16_t>(info + 14);
  const uint32_t compression = load_le<uint32_t>(info + 16);
  const bool topDown = rawH < 0;
  const int32_t h = topDown ? -rawH : rawH;
  // The side limit also keeps the size sums small: at most 256 * 4 * 256 = 262144 bytes of pixels.
  if (w <= 0 || h <= 0 || w > kMaxIconSide || h > kMaxIconSide || compression != 0) return false;
  if (bits != 24 && bits != 32) return false;
  const size_t bytesPerPixel = bits / 8;
  // BMP rows are padded to a multiple of four bytes: 17 pixels at 24 bits take 51 bytes and are
  // stored in 52.
  const size_t stride = (static_cast<size_t>(w) * bytesPerPixel + 3) & ~size_t{3};
  // The offset is tested first, otherwise size - pixelOffset could wrap round to a huge value.
  if (pixelOffset > size || stride * static_cast<size_t>(h) > size - pixelOffset) return false;
  out.assign(static_cast<size_t>(w) * h, 0);
  for (int32_t y = 0; y < h; ++y) {
    // Rows are stored bottom up unless the height was negative: with 32 rows, output row 0 is read
    // from stored row 31.
    const uint8_t* row = data + pixelOffset + stride * static_cast<size_t>(topDown ? y : h - 1 - y);
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = row + static_cast<size_t>(x) * bytesPerPixel;
      const uint32_t alpha = bits == 32 ? p[3] : 0xFF;
      // The bytes lie in the order blue, green, red: 10 20 30 in hex at 24 bits gives 0xFF302010.
      out[static_cast<size_t>(y) * w + x] = alpha << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }
  }
  width = w;
  height = h;
  return true;
}

}  // namespace

bool set_window_icon(HWND hwnd, std::string_view resourceName) {
  Window* w = detail::find_window(hwnd);
  Resource resource;
  if (!w || !find_resource("ICON", resourceName, resource)) return false;
  // Decoded into locals, so a picture that is refused leaves the window's icon untouched.
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  if (!decode_bmp(resource.data, resource.size, pixels, width, height)) return false;
  {
    // Pixels and size change under one lock, so a reader never pairs them wrongly. It ends before
    // run_on_main, since SDL's SetIcon locks the same mutex.
    std::lock_guard<std::mutex> lock(w->titleMutex);
    w->icon = std::move(pixels);
    w->iconW = width;
    w->iconH = height;
  }
  detail::run_on_main([w] { w->backend->SetIcon(*w); });
  return true;
}

// Writes through all three pointers once the window is found, so none may be null.
bool get_window_icon(HWND hwnd, std::vector<uint32_t>* pixels, int* width, int* height) {
  Window* w = detail::find_window(hwnd);
  if (!w) return false;
  std::lock_guard<std::mutex> lock(w->titleMutex);
  *pixels = w->icon;
  *width = w->iconW;
  *height = w->iconH;
  return !w->icon.empty();
}

}  // namespace plat
