/*
 * Reads and writes PNG files through libpng's simplified interface and compares pictures pixel by
 * pixel. Rows are packed at 3 bytes a pixel, in memory as in libpng's buffers. Regions are clipped
 * before their pixels are visited, because Picture::at checks no bounds. The comparison and the
 * difference picture use the same mask and tolerance tests, so for pictures of one size, the same
 * masks and tolerance, red marks what a comparison of the whole picture counts.
 */
#include "picture.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>

namespace play {

namespace {

bool masked(const std::vector<Rect>& masks, int x, int y) {
  for (const Rect& m : masks)
    if (m.contains(x, y)) return true;
  return false;
}

bool pixel_differs(const uint8_t* p, const uint8_t* q, int tolerance) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(p[c] - q[c]) > tolerance) return true;
  return false;
}

// Sizes never come out negative: x -5 with w 20 becomes x 0 with w 15, and a rectangle wholly
// outside gets a width or height of 0.
Rect clip(Rect r, int width, int height) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

}  // namespace

Picture Picture::crop(Rect r) const {
  r = clip(r, width, height);
  Picture out;
  out.width = r.w;
  out.height = r.h;
  out.rgb.resize(static_cast<size_t>(r.w) * r.h * 3);
  for (int y = 0; y < r.h; ++y) std::copy_n(at(r.x, r.y + y), static_cast<size_t>(r.w) * 3, out.at(0, y));
  return out;
}

bool read_png(const std::filesystem::path& file, Picture& out, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    error = file.string() + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  // The size follows from the format set above. With no background given, libpng lays transparent
  // pixels over what the buffer holds, here black.
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    error = file.string() + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

bool write_png(const std::filesystem::path& file, const Picture& picture) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, file.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}

Difference compare(const Picture& a, const Picture& b, Rect region, const std::vector<Rect>& masks,
                   int channelTolerance) {
  Difference d;
  if (a.width != b.width || a.height != b.height) {
    // Pictures of two sizes count as wholly different: 1 of 1 is a share of 1.0, whatever the
    // region and masks.
    d.differing = d.compared = 1;
    d.box = {0, 0, std::max(a.width, b.width), std::max(a.height, b.height)};
    return d;
  }
  region = clip(region, a.width, a.height);
  // The box starts inside out, so that the first differing pixel sets all its edges: for columns 0
  // to 9, x0 is 10 and x1 is -1, and a pixel at 4 makes both 4.
  int x0 = region.x + region.w, y0 = region.y + region.h, x1 = region.x - 1, y1 = region.y - 1;
  for (int y = region.y; y < region.y + region.h; ++y)
    for (int x = region.x; x < region.x + region.w; ++x) {
      if (masked(masks, x, y)) continue;
      ++d.compared;
      if (!pixel_differs(a.at(x, y), b.at(x, y), channelTolerance)) continue;
      ++d.differing;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  if (d.differing) d.box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return d;
}

Picture difference_picture(const Picture& a, const Picture& b, const std::vector<Rect>& masks, int channelTolerance) {
  Picture out = b;
  // With two sizes, `a` is not read, as its pixels may end before those of `b`; what is not masked
  // turns red.
  const bool sameSize = a.width == b.width && a.height == b.height;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      uint8_t* p = out.at(x, y);
      if (masked(masks, x, y)) {
        p[0] /= 3;
        p[1] /= 3;
        // At most 128 + 127 = 255, which still fits the byte.
        p[2] = static_cast<uint8_t>(128 + p[2] / 2);
      } else if (!sameSize || pixel_differs(a.at(x, y), b.at(x, y), channelTolerance)) {
        p[0] = 255;
        p[1] = p[2] = 0;
      } else {
        // A sixth of the sum is half the average: white, 765 / 6, becomes 127.
        const uint8_t grey = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 6);
        p[0] = p[1] = p[2] = grey;
      }
    }
  return out;
}

double black_share(const Picture& picture, Rect region) {
  region = clip(region, picture.width, picture.height);
  int64_t black = 0, all = 0;
  for (int y = region.y; y < region.y + region.h; ++y)
    for (int x = region.x; x < region.x + region.w; ++x) {
      const uint8_t* p = picture.at(x, y);
      ++all;
      if (p[0] <= 8 && p[1] <= 8 && p[2] <= 8) ++black;
    }
  return all ? static_cast<double>(black) / all : 0.0;
}

}  // namespace play
