// The campaign map picture of "SetKarte:".
#include <cstdio>
#include <cstring>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/script_loader.h"
#include "data/data_location.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/paths.h"
#include "render/primitives/pixel_format.h"

namespace {

constexpr size_t kTgaHeaderBytes = 18;
constexpr int kTgaDepth = 24;

// The TGA image types with run-length packing, whose rows have no fixed length and can't be read
// by the row arithmetic below.
bool run_length_type(uint8_t type) { return type == 9 || type == 10 || type == 11; }

// Drops the low bits of each 8-bit channel; the file stores blue first. Pure red becomes 0xF800 in
// 5-6-5 and 0x7C00 in 5-5-5.
uint16_t pixel_of(const uint8_t* bgr, bool is565) {
  const uint32_t b = bgr[0], g = bgr[1], r = bgr[2];
  if (is565) return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
  return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}

}  // namespace

bool load_campaign_map(CCampaign& campaign, const char* fileName) {
  char path[256] = {};
  std::snprintf(path, sizeof path, "%s", fileName ? fileName : "");
  locate_data_file(path);
  std::vector<uint8_t> file;
  if (!plat::read_file(path, file) || file.size() < kTgaHeaderBytes) return false;
  const uint8_t* header = file.data();
  const int32_t width = read_le16(header + 12);
  const int32_t height = read_le16(header + 14);
  // The size is taken over before the picture is checked, so a refused picture still changes it. A
  // file that can't be read, or is shorter than the header, changes nothing.
  campaign.mapWidth = width;
  campaign.mapHeight = height;
  // A refused picture leaves none: an earlier one would not match the new size.
  campaign.mapPicture = nullptr;
  if (run_length_type(header[2]) || header[16] != kTgaDepth) return false;
  if (width <= 0 || height <= 0 || width > kMaxMapSide || height > kMaxMapSide) return false;
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  // Makes sure that the loop below can't read past the file's end; surplus bytes after the pixels
  // are allowed.
  if (file.size() - kTgaHeaderBytes < rowBytes * static_cast<size_t>(height)) return false;
  if (!campaign.heap) return false;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  auto* picture = static_cast<uint16_t*>(plat::heap_alloc(campaign.heap, pixels * sizeof(uint16_t)));
  if (!picture) return false;
  campaign.mapPicture = picture;
  const bool is565 = (renderFlags.load() & RF_565) != 0;
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* source = header + kTgaHeaderBytes + rowBytes * static_cast<size_t>(row);
    uint16_t* dest = picture + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(width);
    for (int32_t x = 0; x < width; ++x) dest[x] = pixel_of(source + 3 * x, is565);
  }
  return true;
}
