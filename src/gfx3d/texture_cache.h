// The texture cache of the 3D sprites: 1152 textures in nine size classes (128 each, 1 to 256
// texels a side, 4-4-4-4 with alpha), created once per display mode and reused. A request names a
// graphic by id: id >= 0 is a "3DTEX4444" member of the effects archive (`sfxLib`), -n frame n of
// the explosion video "expl.bik". A hit (the 64-place recent list first, then the id table) only
// stamps the entry with the frame count; a miss loads the graphic into the least recently used
// texture of its size class, searched from a random start. Used on one thread at a time; no lock.
//
// Member payload (after the 10-byte head): u16 width (a power of two, 1..256), u16 height (at
// most the width), s16, s16 (kept in the sizes record), 8 bytes unused, then width x height
// 16-bit texels row by row. A member that breaks these rules, or is shorter than its texels,
// counts as missing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx3d/texture.h"
#include "platform/video/video.h"

constexpr int kCacheClasses = 9;
constexpr int kCacheClassSize = 128;
constexpr int kCacheEntries = kCacheClasses * kCacheClassSize;  // 1152
constexpr int kCacheRecent = 64;
constexpr const char* kTexture4444Tag = "3DTEX4444";
constexpr size_t kTexture4444HeadBytes = 16;

struct TextureSizes {
  int32_t width, height, third, fourth;
};

// The checked header of a member: its width, height and the two values; false when the member
// breaks the layout above.
bool parse_texture_member(const uint8_t* payload, size_t length, TextureSizes* out);

class CTextureCache {
 public:
  CTextureCache() = default;
  ~CTextureCache();
  CTextureCache(const CTextureCache&) = delete;
  CTextureCache& operator=(const CTextureCache&) = delete;

  // Creates every texture and opens the video; 1.
  int Init();
  // Releases every texture, forgets every graphic and closes the video; 1.
  int Release();
  // The texture that holds the graphic, loading it on a miss; null when the member is missing.
  // `size` gets the edge length, `sizes` the entry's record.
  plat::d3d::Texture* GetTexture(int32_t id, int32_t* size, TextureSizes* sizes);
  void TouchRecent(int32_t entry);

  CTexture entries[kCacheEntries];
  int32_t id[kCacheEntries] = {};
  int32_t lastUse[kCacheEntries] = {};
  int32_t recent[kCacheRecent] = {};
  TextureSizes sizes[kCacheEntries] = {};

 private:
  plat::d3d::Texture* hit(int32_t entry, int32_t* size, TextureSizes* sizes);
  int32_t victim(int sizeClass) const;
};

extern CTextureCache textureCache;
extern plat::HVIDEO explosionVideo;
extern plat::VideoSummary explosionVideoSummary;

// The cache released (installed as the display's releaseTextureCache).
void release_texture_cache();
