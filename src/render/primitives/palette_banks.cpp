/*
 * Fills the sprite colour banks from archive data, at the block offset that matches the current
 * pixel format. The battle archive's block is copied first and parts of it are then overwritten
 * from two other archives; the menu archive serves only when the battle block is not available.
 */
#include "render/primitives/palette_banks.h"

#include <cstring>
#include <vector>

#include "render/primitives/hooks.h"
#include "render/primitives/pixel_format.h"

alignas(16) uint16_t paletteBanks[kPaletteBanksBytes / 2];

namespace {

constexpr uint64_t kEffectColourOffset = uint64_t{kEffectColourBank} * kPaletteBankBytes;  // 0xEC000
constexpr uint64_t kMainGraphicsBytes = 74 * kPaletteBankBytes;                            // banks 0 to 73

uint8_t* bank_bytes() { return reinterpret_cast<uint8_t*>(paletteBanks); }

// The archive's mapped data when it holds `length` bytes at `offset`; else null.
const uint8_t* mapped_range(const char* archive, uint64_t offset, uint64_t length) {
  uint64_t size = 0;
  const uint8_t* data = primitivesHooks.mappedArchiveData(archive, &size);
  // Subtracting after the first test avoids an overflowing offset + length. For the 5-6-5 effect
  // colours the file needs 966666 + 8192 = 974858 bytes.
  if (data == nullptr || size < offset || size - offset < length) return nullptr;
  return data + offset;
}

// Copies banks 0 to 73 from the main graphics archive's data file, only when all of them can be read.
void read_main_graphics_banks(uint64_t blockOffset) {
  // The read goes to a temporary buffer, so a short or failed one leaves the banks as they were.
  std::vector<uint8_t> buffer(kMainGraphicsBytes);
  const int64_t got = primitivesHooks.readArchiveData(kMainGraphicsArchive, blockOffset, buffer.data(), buffer.size());
  if (got != static_cast<int64_t>(kMainGraphicsBytes)) return;
  std::memcpy(bank_bytes(), buffer.data(), buffer.size());
}

}  // namespace

int load_palette_banks() {
  const uint64_t block = pixelFormat565 ? kColourBlockOffset565 : kColourBlockOffset555;

  if (const uint8_t* battle = mapped_range(kBattleArchive, block, kPaletteBanksBytes)) {
    std::memcpy(bank_bytes(), battle, kPaletteBanksBytes);
    if (const uint8_t* effects = mapped_range(kEffectsArchive, block + kEffectColourOffset, kPaletteBankBytes))
      std::memcpy(effectColours, effects, kPaletteBankBytes);
    read_main_graphics_banks(block);
    // The result is 1 even when either overlay could not be read; those banks then keep the battle
    // archive's colours.
    return 1;
  }
  if (const uint8_t* menu = mapped_range(kMenuArchive, block, kPaletteBanksBytes)) {
    std::memcpy(bank_bytes(), menu, kPaletteBanksBytes);
    return 1;
  }
  return 0;
}

void reset_palette_banks() { std::memset(paletteBanks, 0, sizeof paletteBanks); }
