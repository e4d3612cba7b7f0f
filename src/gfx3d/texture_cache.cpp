/*
 * Keeps a fixed pool of square textures filled with recently drawn graphics, taken from library
 * members or video frames. GetTexture looks in the recent list, then in the whole id table, and on
 * a miss overwrites the entry that victim picks. Each entry handed out is stamped with the frame
 * count, which both replacement choices compare. An entry's index fixes its side, so textures are
 * refilled and never resized. Init must run before the pool has textures to give.
 */
#include "gfx3d/texture_cache.h"

#include <algorithm>
#include <cstring>

#include "core/game_clock.h"
#include "data/data_location.h"
#include "data/ghlib.h"
#include "display/dxdriver.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/crt_rand.h"

CTextureCache textureCache;
plat::HVIDEO explosionVideo = nullptr;
plat::VideoSummary explosionVideoSummary;

namespace {

constexpr int32_t kVideoSide = 256;
constexpr int kVideoClass = 8;

// The class is the exponent: width 1 gives 0, 64 gives 6, 256 gives 8, while 100 or 512 gives -1.
int size_class_of(int32_t width) {
  for (int k = 0; k < kCacheClasses; ++k)
    if ((1 << k) == width) return k;
  return -1;
}

}  // namespace

bool parse_texture_member(const uint8_t* payload, size_t length, TextureSizes* out) {
  if (!payload || length < kTexture4444HeadBytes) return false;
  const int32_t w = read_le16(payload), h = read_le16(payload + 2);
  if (size_class_of(w) < 0 || h > w) return false;
  // The texels must all be present: a 64 x 32 member needs 16 + 4096 = 4112 bytes.
  if (length < kTexture4444HeadBytes + static_cast<size_t>(w) * h * 2) return false;
  *out = {w, h, read_le16s(payload + 4), read_le16s(payload + 6)};
  return true;
}

CTextureCache::~CTextureCache() { Release(); }

int CTextureCache::Init() {
  plat::d3d::Device* device = dxDispDev ? dxDispDev->getD3DDevice() : nullptr;
  dxsys::DirectDraw* dd = dxDispDev ? dxDispDev->GetDirectDraw() : nullptr;
  for (int e = 0; e < kCacheEntries; ++e) {
    // Integer division yields the class: entries 0 to 127 have side 1, 128 to 255 side 2, and 1024
    // to 1151 side 256.
    const int32_t side = 1 << (e / kCacheClassSize);
    entries[e].Release();  // a second Init without Release would otherwise leak the textures
    entries[e].Create(dd, device, side, side, kTextureRequest4444, -1, 0);
  }
  std::memset(id, 0, sizeof id);
  std::memset(lastUse, 0, sizeof lastUse);
  // Free places are marked -1 because 0 is a valid entry index.
  for (int32_t& r : recent) r = -1;
  // A video already open is kept. Without the file explosionVideo stays null and Init still
  // returns 1.
  if (explosionVideo) return 1;
  char path[256] = "expl.bik";
  if (!locate_data_file(path)) return 1;
  explosionVideo = plat::BinkOpen(path, plat::kVideoPreload | plat::kVideoAlpha);
  if (explosionVideo) plat::BinkGetSummary(explosionVideo, &explosionVideoSummary);
  return 1;
}

int CTextureCache::Release() {
  for (CTexture& t : entries) t.Release();
  std::memset(id, 0, sizeof id);
  std::memset(lastUse, 0, sizeof lastUse);
  for (int32_t& r : recent) r = -1;
  if (explosionVideo) {
    plat::BinkClose(explosionVideo);
    explosionVideo = nullptr;
  }
  return 1;
}

plat::d3d::Texture* CTextureCache::hit(int32_t e, int32_t* size, TextureSizes* out) {
  lastUse[e] = gameClock.GetFrameCount();
  if (size) *size = 1 << (e / kCacheClassSize);
  if (out) *out = sizes[e];
  return entries[e].GetTexture();
}

// Takes the first free place, else the one whose entry was used longest ago. A place names an
// entry, not a graphic, which is why GetTexture compares the id again.
void CTextureCache::TouchRecent(int32_t e) {
  int place = -1;
  for (int i = 0; i < kCacheRecent && place < 0; ++i)
    if (recent[i] == -1) place = i;
  if (place < 0) {
    place = 0;
    for (int i = 1; i < kCacheRecent; ++i) {
      const int32_t r = recent[i], best = recent[place];
      // The range tests come first so that a bad index never reaches lastUse; a place holding one
      // loses to a valid entry.
      if (r >= 0 && r < kCacheEntries && (best < 0 || best >= kCacheEntries || lastUse[r] < lastUse[best])) place = i;
    }
  }
  recent[place] = e;
}

int32_t CTextureCache::victim(int k) const {
  const int base = k * kCacheClassSize;
  // Starting at random spreads the choice among equally old entries. In class 3 the base is 384,
  // so a start of 100 scans 484 to 511, then 384 to 483.
  const int start = plat::rand() % kCacheClassSize;
  int32_t best = -1;
  for (int i = 0; i < kCacheClassSize; ++i) {
    const int32_t e = base + (start + i) % kCacheClassSize;
    if (best < 0 || lastUse[e] < lastUse[best]) best = e;
    // A stamp of 0, as Init leaves it, ends the search early.
    if (lastUse[best] == 0) break;
  }
  return best;
}

plat::d3d::Texture* CTextureCache::GetTexture(int32_t graphic, int32_t* size, TextureSizes* out) {
  for (int32_t e : recent)
    if (e >= 0 && e < kCacheEntries && id[e] == graphic) return hit(e, size, out);
  for (int32_t e = 0; e < kCacheEntries; ++e)
    if (id[e] == graphic) {
      plat::d3d::Texture* held = hit(e, size, out);
      TouchRecent(e);
      return held;
    }

  TextureSizes held{kVideoSide, kVideoSide, kVideoSide, kVideoSide};
  const uint8_t* member = nullptr;
  int k = kVideoClass;
  if (graphic >= 0) {
    int32_t length = 0;
    member = sfxLib ? sfxLib->get_entry(graphic, kTexture4444Tag, &length) : nullptr;
    // These checks come before victim is asked, so a missing or malformed member evicts nothing.
    if (!member || length < 0 || !parse_texture_member(member, static_cast<size_t>(length), &held)) return nullptr;
    k = size_class_of(held.width);
  }
  const int32_t e = victim(k);
  plat::d3d::Texture* t = entries[e].surface;
  plat::d3d::TextureLock lk;
  if (graphic < 0 && explosionVideo) {
    // Graphic -5 is frame 5. Negating in 64 bits keeps the lowest 32-bit value from overflowing.
    plat::BinkGoto(explosionVideo, static_cast<uint32_t>(-static_cast<int64_t>(graphic)), 0);
    plat::BinkDoFrame(explosionVideo);
    if (t && t->Lock(&lk) == plat::d3d::D3D_OK) {
      const uint32_t rows = std::min<uint32_t>(explosionVideoSummary.height, static_cast<uint32_t>(lk.height));
      plat::BinkCopyToBuffer(explosionVideo, lk.pixels, lk.pitch, rows, 0, 0, plat::kVideoSurface4444);
      t->Unlock();
    }
  } else if (member && t && t->Lock(&lk) == plat::d3d::D3D_OK) {
    // Rows are copied singly because the texture's pitch may differ from the member's packed row
    // length.
    const size_t rowBytes = static_cast<size_t>(held.width) * 2;
    for (int32_t y = 0; y < held.height && y < lk.height; ++y)
      std::memcpy(lk.pixels + static_cast<size_t>(y) * lk.pitch, member + kTexture4444HeadBytes + y * rowBytes,
                  std::min(rowBytes, static_cast<size_t>(lk.pitch)));
    t->Unlock();
  }
  id[e] = graphic;
  sizes[e] = held;
  plat::d3d::Texture* result = hit(e, size, out);
  TouchRecent(e);
  return result;
}

void release_texture_cache() { textureCache.Release(); }
