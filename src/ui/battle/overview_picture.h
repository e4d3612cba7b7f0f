// The level's overview picture: the preview of the level file shown as map kind 0 of the
// deployment screen, and the ".ghp" file beside the level that holds the deployment map reduced
// to 310 x 310 pixels (a 16-byte header of int32 -1, map width, height and cell count, then 310
// rows of 310 pixels in 5-6-5, top row first, all little-endian).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kOverviewSide = 310;
constexpr size_t kOverviewHeaderBytes = 16;
constexpr size_t kOverviewFileBytes = kOverviewHeaderBytes + size_t{kOverviewSide} * kOverviewSide * 2;
constexpr size_t kLastLevelChars = 196;

// The level preview copied into the top 310 x 310 pixels of panelSurface (nothing without it).
void copy_level_preview();

// The picture's path for a "LastLevel" value: the extension of its file name (the part after the
// last dot behind the last path separator) replaced by ".ghp", or ".ghp" appended to a name
// without one, so the level file itself is never the target. Empty for an empty value.
std::string overview_picture_path(const char* lastLevel);

// The file's bytes from 310 rows of 16-bit pixels `pitch` bytes apart; 5-5-5 pixels are widened to
// 5-6-5 when `is565` is false.
std::vector<uint8_t> overview_file_bytes(const uint8_t* pixels, int32_t pitch, bool is565);

// The destination of the map within the 310 x 310 square: reduced to the map's proportions and
// centred (left, top, right, bottom).
struct OverviewRect {
  int32_t left, top, right, bottom;
};
OverviewRect overview_destination(int32_t mapWidthPx, int32_t mapHeightPx);
