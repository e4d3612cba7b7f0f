// The colour tables of a system command's menu screen: the battle's table parked in a file, the
// menu's table in its place, and the battle's tables made again afterwards.

#include <cstring>
#include <vector>

#include "data/ghlib.h"
#include "data/system_command.h"
#include "platform/sys/paths.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"

const char* const kParkedPaletteFile = "c:\\savepal.tmp";

void park_palette_banks() { plat::write_file(kParkedPaletteFile, paletteBanks, kPaletteBanksBytes); }

void restore_palette_banks() {
  std::vector<uint8_t> bytes;
  if (plat::read_file(kParkedPaletteFile, bytes) && bytes.size() == kPaletteBanksBytes) {
    std::memcpy(paletteBanks, bytes.data(), kPaletteBanksBytes);
  }
}

void use_menu_colours() {
  GHLibClass* menu = open_lib(&menuLib, "menu.dat", "menu.key", 1);
  const uint64_t offset = (renderFlags.load() & RF_565) ? kColourBlockOffset565 : kColourBlockOffset555;
  if (menu && menu->dataView && static_cast<uint64_t>(menu->dataSize) >= offset + kPaletteBanksBytes) {
    std::memcpy(paletteBanks, menu->dataView + offset, kPaletteBanksBytes);
  }
}

void use_battle_colours() {
  close_lib(&menuLib);
  load_palette_banks();
  restore_palette_banks();
}
