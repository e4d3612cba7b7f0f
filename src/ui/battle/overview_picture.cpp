/*
 * Serves both sides of the overview picture: one function copies the level's stored preview
 * straight onto the panel surface, the others give the ".ghp" file its path, its bytes and the
 * map's place in the square. Nothing here opens a file or scales pixels; the functions take or
 * return plain values, with the map size read from the globals.
 */
#include "ui/battle/overview_picture.h"

#include <cstring>

#include "battle/troops/map_tables.h"
#include "data/level_file.h"
#include "gfx3d/model_list.h"

namespace {

constexpr int32_t kPictureSurfaceRows = kOverviewSide;

void put_le32(uint8_t* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

// Red and green move up one bit and blue stays, which leaves the new lowest green bit 0: white
// 0x7fff becomes 0xffdf.
uint16_t widen_555(uint16_t p) { return static_cast<uint16_t>((p & 0x7fe0) << 1 | (p & 0x1f)); }

}  // namespace

void copy_level_preview() {
  plat::dd::Surface* s = panelSurface;
  // The rows are copied raw, so a smaller surface would be overrun and another pixel depth would
  // be misread.
  if (s == nullptr || s->width() < kOverviewSide || s->height() < kPictureSurfaceRows || s->bits_per_pixel() != 16)
    return;
  for (int32_t y = 0; y < kOverviewSide; ++y) {
    uint8_t* row = s->pixels() + static_cast<size_t>(y) * s->pitch();
    // The preview's rows are packed while the surface's may be padded, hence one copy per row.
    std::memcpy(row, &levelTrailer.preview[static_cast<size_t>(y) * kOverviewSide], kOverviewSide * 2);
  }
}

std::string overview_picture_path(const char* lastLevel) {
  std::string path(lastLevel, strnlen(lastLevel, kLastLevelChars));
  if (path.empty()) return path;
  const size_t separator = path.find_last_of("\\/");
  const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  const size_t dot = path.find_last_of('.');
  // A dot before the file name belongs to a folder and stays: "maps.old\level" becomes
  // "maps.old\level.ghp".
  if (dot != std::string::npos && dot >= nameStart) path.erase(dot);
  return path + ".ghp";
}

std::vector<uint8_t> overview_file_bytes(const uint8_t* pixels, int32_t pitch, bool is565) {
  std::vector<uint8_t> out(kOverviewFileBytes);
  put_le32(out.data(), -1);
  put_le32(out.data() + 4, mapWidth);
  put_le32(out.data() + 8, mapHeight);
  put_le32(out.data() + 12, mapWidth * mapHeight);
  uint8_t* to = out.data() + kOverviewHeaderBytes;
  for (int32_t y = 0; y < kOverviewSide; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
    for (int32_t x = 0; x < kOverviewSide; ++x, to += 2) {
      uint16_t p = static_cast<uint16_t>(row[2 * x] | row[2 * x + 1] << 8);
      if (!is565) p = widen_555(p);
      to[0] = static_cast<uint8_t>(p);
      to[1] = static_cast<uint8_t>(p >> 8);
    }
  }
  return out;
}

OverviewRect overview_destination(int32_t mapWidthPx, int32_t mapHeightPx) {
  OverviewRect r{0, 0, kOverviewSide, kOverviewSide};
  // The longer side fills the square and is the divisor. For 400 x 200 the height is 200 * 310 /
  // 400 = 155, top 77 and bottom 232; an odd spare pixel falls below.
  if (mapWidthPx > mapHeightPx) {
    const int32_t h = mapHeightPx * kOverviewSide / mapWidthPx;
    r.top = (kOverviewSide - h) / 2;
    r.bottom = r.top + h;
  } else if (mapHeightPx > mapWidthPx) {
    const int32_t w = mapWidthPx * kOverviewSide / mapHeightPx;
    r.left = (kOverviewSide - w) / 2;
    r.right = r.left + w;
  }
  return r;
}
