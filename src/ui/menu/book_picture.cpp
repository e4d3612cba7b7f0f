// The subject picture of a book page: a frame of the book's video, or a texture file, in texture
// slot 998, which the menu's water surface shows.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "data/join_path.h"
#include "display/dxdriver.h"
#include "gfx3d/texture.h"
#include "gfx3d/texture_load.h"
#include "ui/menu/book_viewer.h"
#include "ui/menu/script_line.h"

namespace {

constexpr char kVideoFrame[] = "BinkFrame";

// The slot's 256 x 256 4-4-4-4 texture, made on first use; false when it cannot be had.
bool picture_texture(CTexture& slot) {
  if (slot.surface) return true;
  dxsys::DirectDraw* dd = dxDispDev ? dxDispDev->GetDirectDraw() : nullptr;
  plat::d3d::Device* device = dxDispDev ? dxDispDev->getD3DDevice() : nullptr;
  return slot.Create(dd, device, kBookPictureSide, kBookPictureSide, kTextureRequest4444, -1, 0) == 0 && slot.surface;
}

}  // namespace

// "BinkFrame"n: frame n of the book's video (1 without a number), copied at (0, 0) over a cleared
// texture; the video's rows beyond the texture's are left out. Else "p256\" + the name in the data
// folder, loaded as a texture. A failed lock keeps the previous picture.
void CBookViewer::ShowSubjectPicture(const char* what) {
  CTexture& slot = textureSlots[kBookPictureSlot];
  if (!begins_with(what, kVideoFrame)) {
    char name[kScriptLineSize + 8];
    std::snprintf(name, sizeof name, "p256\\%s", what);
    load_texture(slot, join_path(saveDir, name), kTexturePlain);
    return;
  }
  if (!video) return;
  const char* digits = what + sizeof kVideoFrame - 1;
  const int32_t frame = std::isdigit(static_cast<unsigned char>(*digits)) ? script_int(digits) : 1;
  plat::BinkGoto(video, static_cast<uint32_t>(frame), 0);
  plat::BinkDoFrame(video);
  if (!picture_texture(slot)) return;
  plat::d3d::TextureLock lock;
  if (slot.surface->Lock(&lock) != plat::d3d::D3D_OK) return;
  if (lock.format.bitCount == 16 && lock.pitch > 0) {
    const uint32_t rows = std::min<uint32_t>(videoSummary.height, static_cast<uint32_t>(lock.height));
    std::memset(lock.pixels, 0, static_cast<size_t>(lock.pitch) * rows);
    plat::BinkCopyToBuffer(video, lock.pixels, lock.pitch, rows, 0, 0, plat::kVideoSurface4444);
  }
  slot.surface->Unlock();
}
