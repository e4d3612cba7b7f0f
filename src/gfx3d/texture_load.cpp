/*
 * Fills a square 16-bit texture from a cache file of ready texels or, failing that, from a TGA
 * picture. load_texture tries read_cache first and decodes the picture only when that returns
 * false; a picture decoded to its end is then stored by write_cache under the same path. Both ways
 * get their texture from texture_of_side, which keeps the holder's surface or creates one, and
 * both call Commit on the holder after unlocking.
 */
#include "gfx3d/texture_load.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/data_location.h"
#include "data/hooks.h"
#include "display/dxdriver.h"
#include "gfx3d/tga_reader.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/paths.h"

using plat::d3d::D3D_OK;
using plat::d3d::TextureLock;

namespace {

constexpr size_t kCacheHeadBytes = 4;
constexpr int32_t kMaxTextureSide = 256;

// An existing surface is accepted here whatever its size or format, so texture_of_side has to
// check both afterwards.
bool create_for_display(CTexture& holder, int32_t side, int32_t key) {
  if (holder.surface) return true;
  plat::d3d::Device* device = dxDispDev ? dxDispDev->getD3DDevice() : nullptr;
  dxsys::DirectDraw* dd = dxDispDev ? dxDispDev->GetDirectDraw() : nullptr;
  return holder.Create(dd, device, side, side, kTextureRequest4444, key, 0) == 0;
}

// s & (s - 1) clears the lowest set bit: 64 & 63 is 0, while 96 & 95 leaves 64. The test s >= 1 is
// needed because 0 would pass the bit test too.
bool is_power_of_two_side(int32_t s) { return s >= 1 && s <= kMaxTextureSide && (s & (s - 1)) == 0; }

// A fresh or existing texture of exactly side x side texels of 16 bits, else null.
plat::d3d::Texture* texture_of_side(CTexture& holder, int32_t side) {
  if (!create_for_display(holder, side, -1)) return nullptr;
  plat::d3d::Texture* t = holder.surface;
  // The callers write side rows of side texels each, so a smaller surface would be overrun.
  if (t->width() != side || t->height() != side) return nullptr;
  plat::d3d::PixelFormat f;
  t->GetPixelFormat(&f);
  return f.bitCount == 16 ? t : nullptr;
}

bool read_cache(CTexture& holder, const char* path) {
  std::vector<uint8_t> bytes;
  if (!plat::read_file(path, bytes)) return false;
  const int32_t surfaceSide = holder.surface ? holder.surface->width() : 0;
  // A cache holds only square textures, so a surface of unequal sides sends load_texture on to the
  // picture.
  if (holder.surface && holder.surface->height() != surfaceSide) return false;
  const int32_t side = check_texture_cache(bytes.data(), bytes.size(), surfaceSide);
  if (side == 0) return false;
  plat::d3d::Texture* t = texture_of_side(holder, side);
  if (!t) return true;  // the texture could not be made: loaded as far as it goes
  TextureLock lk;
  if (t->Lock(&lk) != D3D_OK) return true;
  const size_t rowBytes = static_cast<size_t>(side) * 2;
  // The pitch may exceed the bytes of a row, whereas the file's rows are packed, so each row is
  // copied on its own.
  for (int32_t y = 0; y < side; ++y)
    std::memcpy(lk.pixels + static_cast<size_t>(y) * lk.pitch, bytes.data() + kCacheHeadBytes + y * rowBytes, rowBytes);
  t->Unlock();
  holder.Commit();
  return true;
}

// Takes the lock's width as both sides, so the texture must be square, as those from
// texture_of_side are. It locks the texture itself and must be called after the caller's Unlock.
void write_cache(plat::d3d::Texture* t, const char* path) {
  TextureLock lk;
  if (t->Lock(&lk) != D3D_OK) return;
  const int32_t side = lk.width;
  std::vector<uint8_t> bytes(kCacheHeadBytes + static_cast<size_t>(side) * side * 2);
  write_le16(bytes.data(), static_cast<uint16_t>(side));
  write_le16(bytes.data() + 2, static_cast<uint16_t>(side));
  for (int32_t y = 0; y < side; ++y)
    std::memcpy(bytes.data() + kCacheHeadBytes + static_cast<size_t>(y) * side * 2,
                lk.pixels + static_cast<size_t>(y) * lk.pitch, static_cast<size_t>(side) * 2);
  t->Unlock();
  plat::write_file(path, bytes.data(), bytes.size());
}

}  // namespace

int32_t texture_side(int32_t width, int32_t height) {
  const int32_t m = std::max(width, height);
  // Caps the result, so 129 and 300 both give 256. Below that the loop doubles from 1: 100 gives
  // 128, and 0 gives 1.
  if (m > 128) return kMaxTextureSide;
  int32_t s = 1;
  while (s < m) s <<= 1;
  return s;
}

std::string texture_cache_name(const char* name) {
  std::string s = name ? name : "";
  // Only the last dot counts: "a.b.tga" becomes "a.b.4x4". A name without a dot just gets the
  // ending added.
  const size_t dot = s.rfind('.');
  if (dot != std::string::npos) s.erase(dot);
  return s + ".4x4";
}

int32_t check_texture_cache(const uint8_t* data, size_t size, int32_t surfaceSide) {
  if (!data || size < kCacheHeadBytes) return 0;
  const int32_t w = read_le16(data), h = read_le16(data + 2);
  if (w != h || !is_power_of_two_side(w)) return 0;
  if (surfaceSide != 0 && surfaceSide != w) return 0;
  // A side of 64 needs exactly 4 + 64 * 64 * 2 = 8196 bytes; this also protects read_cache from
  // copying past the end of a short file.
  if (size != kCacheHeadBytes + static_cast<size_t>(w) * h * 2) return 0;
  return w;
}

bool load_texture(CTexture& holder, const char* name, int32_t mode) {
  if (!name) return false;
  dataHooks.showLoadProgress(name, -1);
  char cachePath[256] = {};
  const std::string cacheName = texture_cache_name(name);
  // Both names are measured, as the cache name can be the longer one: "ab" becomes "ab.4x4". Each
  // must leave room for its terminator.
  if (cacheName.size() >= sizeof cachePath || std::strlen(name) >= sizeof cachePath) return false;
  std::memcpy(cachePath, cacheName.c_str(), cacheName.size() + 1);
  locate_data_file(cachePath);
  if (read_cache(holder, cachePath)) return true;

  char picturePath[256] = {};
  std::memcpy(picturePath, name, std::strlen(name) + 1);
  locate_data_file(picturePath);
  std::vector<uint8_t> file;
  if (!plat::read_file(picturePath, file)) return false;
  TgaHeader header;
  if (!parse_tga_header(file.data(), file.size(), &header)) return true;  // nothing to load
  if (header.width > kMaxTextureSide || header.height > kMaxTextureSide) return false;
  const int32_t w = header.width, h = header.height;
  const int32_t s = texture_side(w, h);
  plat::d3d::Texture* t = texture_of_side(holder, s);
  if (!t) return true;
  TextureLock lk;
  if (t->Lock(&lk) != D3D_OK) return true;
  TgaRowReader reader(header, file.data(), file.size());
  std::vector<uint32_t> row;
  bool complete = true;
  // Centres the picture: 100 x 60 gives s = 128, left = 14 and bottom = 93, so its rows go from
  // texture row 93 up to row 34.
  const int32_t left = (s - w) / 2, bottom = s - 1 - (s - h) / 2;
  for (int32_t i = 0; i < h && complete; ++i) {
    // A row cut short is still stored, its missing pixels as 0, because next_row clears the row
    // first; the loop then ends.
    complete = reader.next_row(row);
    auto* dst = reinterpret_cast<uint16_t*>(lk.pixels + static_cast<size_t>(bottom - i) * lk.pitch) + left;
    for (int32_t x = 0; x < w; ++x) dst[x] = texel_4444(row[x], mode == kTextureAlphaThird);
    // dst already includes the left margin, so dst[0] is the picture's own first pixel and not a
    // border texel.
    if (i == 0 && mode == kTextureKeyFirstPixel && w > 0) t->SetColorKey(dst[0], dst[0]);
  }
  t->Unlock();
  holder.Commit();
  // A truncated picture is not cached: the file would have the right size, and later loads would
  // take it for a whole one.
  if (complete) write_cache(t, cachePath);
  return true;
}

void flip_texture_rows(CTexture& holder) {
  if (!holder.surface) return;
  TextureLock lk;
  if (holder.surface->Lock(&lk) != D3D_OK) return;
  std::vector<uint8_t> buffer(static_cast<size_t>(lk.pitch));
  // Swaps rows from the outside inwards through a one-row buffer; with an odd height the middle
  // row stays in place.
  for (int32_t i = 0; i < lk.height / 2; ++i) {
    uint8_t* a = lk.pixels + static_cast<size_t>(i) * lk.pitch;
    uint8_t* b = lk.pixels + static_cast<size_t>(lk.height - 1 - i) * lk.pitch;
    std::memcpy(buffer.data(), a, buffer.size());
    std::memcpy(a, b, buffer.size());
    std::memcpy(b, buffer.data(), buffer.size());
  }
  holder.surface->Unlock();
}
