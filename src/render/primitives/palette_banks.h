// The sprite colour banks: 128 banks of 4096 16-bit colours in the display's pixel format, copied
// from the colour-table blocks that the graphics archives carry at fixed offsets of their data files.
#pragma once

#include <cstdint>

constexpr uint32_t kPaletteBankBytes = 8192;
constexpr uint32_t kPaletteBankCount = 128;
constexpr uint32_t kPaletteBanksBytes = kPaletteBankBytes * kPaletteBankCount;  // 1,048,576
// Offsets of the two colour-table blocks in a graphics data file.
constexpr uint64_t kColourBlockOffset565 = 10;
constexpr uint64_t kColourBlockOffset555 = kColourBlockOffset565 + kPaletteBanksBytes;

extern uint16_t paletteBanks[kPaletteBanksBytes / 2];
// The effect colours: bank 118 (the 8 KB at 0xEC000), which a battle takes from the effects
// archive's block over the battle archive's; the effect pictures name this bank.
constexpr uint32_t kEffectColourBank = 118;
inline uint16_t* const effectColours = paletteBanks + kEffectColourBank * kPaletteBankBytes / 2;

// Archive names (data file base names) that the loader asks for through primitivesHooks.
inline constexpr const char* kBattleArchive = "art_grf";
inline constexpr const char* kEffectsArchive = "sfx_grf";
inline constexpr const char* kMainGraphicsArchive = "grf";
inline constexpr const char* kMenuArchive = "menu";

// Fills paletteBanks for the current format (pixelFormat565). With the battle archive mapped: its
// whole block, then the effect colours (bank 118) from the effects archive and banks 0 to 73 from the main graphics
// archive. Otherwise the menu archive's block. A data file too short for the block it should give is
// not used. 1 when a block was copied, 0 when the table was left unchanged.
int load_palette_banks();

// All banks back to zero, for tests.
void reset_palette_banks();
