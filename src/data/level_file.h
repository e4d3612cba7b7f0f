// The trailer of a level file and its reader. Every ".gh2" file ends with a 310 x 310 preview in
// 5-5-5 pixels and the 2100-byte LevelInfo block, whose "INFO" tag at +2095 says that the block
// was written; without it the block takes the defaults (sides 1, 4, 3, victory condition 0, 3500).
// The general description is cleaned for one-line display: each run of control characters becomes
// one blank, and the cleaning never reaches past the description's own field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/sys/byte_order.h"

constexpr int kPreviewSide = 310;
constexpr size_t kPreviewBytes = kPreviewSide * kPreviewSide * 2;
constexpr size_t kLevelInfoBytes = 2100;
constexpr size_t kLevelTrailerBytes = kPreviewBytes + kLevelInfoBytes;  // 194,300
// A level file's path in the game's buffers (the campaign's save keeps a shorter one).
constexpr int kLevelPathSize = 260;

struct LevelInfo {
  char name[50];                  // +0
  char generalDescription[1550];  // +50
  char specialDescription[400];   // +1600
  uint8_t partySides[3];          // +2000 0 = party not in use
  uint8_t victoryCondition;       // +2003
  les32 partyGold[3];             // +2004
  uint8_t settings[79];           // +2016 weather, limits, flags
  char tag[5];                    // +2095 "INFO"
};
static_assert(sizeof(LevelInfo) == kLevelInfoBytes && alignof(LevelInfo) == 1);
static_assert(offsetof(LevelInfo, partySides) == 2000 && offsetof(LevelInfo, partyGold) == 2004);
static_assert(offsetof(LevelInfo, tag) == 2095);

struct LevelTrailer {
  le16 preview[kPreviewSide * kPreviewSide];  // row by row; 5-6-5 after a read on a 5-6-5 display
  LevelInfo info;
};
static_assert(sizeof(LevelTrailer) == kLevelTrailerBytes && alignof(LevelTrailer) == 1);

// The trailer of the level last read.
extern LevelTrailer levelTrailer;
// The level file that read_level_info reads when it gets neither a file nor a name.
extern char currentLevelFile[kLevelPathSize];

// Reads the trailer (or, without the preview, only LevelInfo) from the end of `file`, else of the
// file `name`, else of currentLevelFile. False when no file could be opened or it is shorter than
// what is read; levelTrailer then holds the defaults.
bool read_level_info(std::FILE* file, const char* name, bool withPreview);

// The same for a level file held in memory (the level load's copy): `bytes` is the whole file.
bool take_level_trailer(const uint8_t* bytes, size_t size, bool withPreview);

// The default LevelInfo, the preview cleared.
void set_default_level_trailer();
void reset_level_trailer();
