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

// Archive names (data file base names) that the loader asks for.
inline constexpr const char* kBattleArchive = "art_grf";
inline constexpr const char* kEffectsArchive = "sfx_grf";
inline constexpr const char* kMainGraphicsArchive = "grf";
inline constexpr const char* kMenuArchive = "menu";

// What the loader needs of the archive library. Without a provider every archive counts as closed.
struct ArchiveDataAccess {
  // The archive's data file mapped whole, its byte size in *size; null when the archive is not open
  // or its data file is not mapped.
  const uint8_t* (*mappedData)(const char* archive, uint64_t* size);
  // Reads up to `length` bytes at `offset` of the archive's open data file into dst; the number of
  // bytes read, or -1 when the data file is not open.
  int64_t (*readData)(const char* archive, uint64_t offset, void* dst, uint64_t length);
};

void set_archive_data_access(const ArchiveDataAccess& access);
void reset_archive_data_access();

// Fills paletteBanks for the current format (pixelFormat565). With the battle archive mapped: its
// whole block, then bank 118 from the effects archive and banks 0 to 73 from the main graphics
// archive. Otherwise the menu archive's block. A data file too short for the block it should give is
// not used. 1 when a block was copied, 0 when the table was left unchanged.
int load_palette_banks();

// All banks back to zero, for tests.
void reset_palette_banks();
