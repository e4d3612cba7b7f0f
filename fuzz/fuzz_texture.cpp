// Texture inputs, each through its reader and then through the game's own loader: a TGA picture
// decoded into a texture-sized block and loaded by load_texture (which writes its ".4x4" cache and
// is then asked again, reading the cache); a ".4x4" cache checked and copied, then found by
// load_texture beside a 4 x 4 picture; an archive entry checked as a "3DTEX4444" member and
// copied, then drawn by load_library_texture as a graphic and as a raw entry. The first byte picks
// the input (modulo 3) and, for a picture, the load mode (divided by 3).
#include <cstring>
#include <string>
#include <vector>

#include "data/ghlib.h"
#include "data/reset.h"
#include "fuzz_support.h"
#include "gfx3d/texture_cache.h"
#include "gfx3d/texture_load.h"
#include "gfx3d/tga_reader.h"
#include "platform/d3d/reset.h"
#include "testdata/testdata.h"
#include "testdata/texture_files.h"

namespace {

void picture(const uint8_t* data, size_t size) {
  TgaHeader h;
  if (!parse_tga_header(data, size, &h) || h.width > 256 || h.height > 256) return;
  const int s = texture_side(h.width, h.height);
  std::vector<uint16_t> texels(static_cast<size_t>(s) * s);
  TgaRowReader reader(h, data, size);
  std::vector<uint32_t> row;
  const int left = (s - h.width) / 2, bottom = s - 1 - (s - h.height) / 2;
  for (int i = 0; i < h.height; ++i) {
    const bool whole = reader.next_row(row);
    for (int x = 0; x < h.width; ++x)
      texels[static_cast<size_t>(bottom - i) * s + left + x] = texel_4444(row[x], i & 1);
    if (!whole) break;
  }
}

void cache(const uint8_t* data, size_t size) {
  const int32_t side = check_texture_cache(data, size, 0);
  if (side == 0) return;
  std::vector<uint8_t> texels(static_cast<size_t>(side) * side * 2);
  std::memcpy(texels.data(), data + 4, texels.size());
}

void member(const uint8_t* data, size_t size) {
  TextureSizes sizes{};
  if (!parse_texture_member(data, size, &sizes)) return;
  std::vector<uint8_t> texture(static_cast<size_t>(sizes.width) * sizes.width * 2);
  const size_t rowBytes = static_cast<size_t>(sizes.width) * 2;
  for (int y = 0; y < sizes.height; ++y)
    std::memcpy(texture.data() + y * rowBytes, data + kTexture4444HeadBytes + y * rowBytes, rowBytes);
}

constexpr const char* kPicture = "c:\\tex\\fuzz.tga";

void load_picture(const uint8_t* data, size_t size, int32_t mode) {
  fuzz::write_scratch("drive_c/tex/fuzz.tga", data, size);
  fuzz::remove_scratch("drive_c/tex/fuzz.4x4");
  CTexture holder;
  if (load_texture(holder, kPicture, mode)) load_texture(holder, kPicture, mode);  // the cache now
  holder.Release();
}

void load_cache(const uint8_t* data, size_t size) {
  testdata::TestTga tga;
  tga.width = tga.height = 4;
  tga.pixels.assign(16, 0xFF336699);
  fuzz::write_scratch("drive_c/tex/fuzz.tga", testdata::tga_bytes(tga));
  fuzz::write_scratch("drive_c/tex/fuzz.4x4", data, size);
  CTexture holder;
  load_texture(holder, kPicture, kTexturePlain);
  holder.Release();
}

void load_from_archive(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> payload(data, data + size);
  const std::string dat = fuzz::scratch() + "/tex.dat", key = fuzz::scratch() + "/tex.key";
  if (!testdata::write_archive(dat, key, {{"GRAPHIC  ", payload, true}, {"3DTEX4444", payload, true}}, true)) return;
  if (GHLibClass* lib = open_lib(&sfxLib, dat.c_str(), key.c_str(), 1)) {
    CTexture graphic, raw;
    load_library_texture(graphic, lib, 0);
    load_library_texture(raw, lib, -1);
    graphic.Release();
    raw.Release();
  }
  close_lib(&sfxLib);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0: {
      static const int32_t kModes[4] = {kTexturePlain, kTextureKeyFirstPixel, kTextureAlphaThird, 0};
      picture(data + 1, size - 1);
      load_picture(data + 1, size - 1, kModes[data[0] / 3 % 4]);
      break;
    }
    case 1:
      cache(data + 1, size - 1);
      load_cache(data + 1, size - 1);
      break;
    default:
      member(data + 1, size - 1);
      load_from_archive(data + 1, size - 1);
      break;
  }
  reset_data_state();
  plat::reset_d3d_state();
  return 0;
}
