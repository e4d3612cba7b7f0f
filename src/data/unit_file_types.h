// Sizes and field offsets of the unit type layouts, and where a record lies in an animation buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "battle/troops/troop_records.h"

constexpr int kAnimRecordBytes = 1239;
constexpr int kAnimSlots = 20;       // per figure in an animation buffer: 10 plain, 10 hero
constexpr int kPlainAnimSlots = 10;  // `anims`; the hero set follows at slot 10
constexpr size_t kAnimBufferBytes = size_t{kMaxTroopFigures} * kAnimSlots * kAnimRecordBytes;
constexpr size_t kFigureSlotBufferBytes = size_t{kMaxTroopFigures} * 108;
constexpr int kFirstUnitFileId = 500;
constexpr int kUnitSoundSetBytes = 112;
constexpr int kUnitFileSkippedBytes = 16384;
constexpr int kUnitEntryTrailerBytes = 160;
constexpr int kHeroExtensionBytes = 40;

// Fields of an animation record.
constexpr int kAnimDirections = 35;  // int16; 0 = the animation does not exist
constexpr int kAnimId = 37;          // int16; shared by figures using the same animation, <= 0 none
constexpr int kAnimFrames = 39;      // int16[24] frames per direction
constexpr int kAnimFrameIds = 87;    // int32[12][24] frame ids per direction and frame
constexpr int kAnimMaxDirections = 12;
constexpr int kAnimMaxFrames = 24;

// The record of figure c, slot s in an animation buffer.
inline uint8_t* anim_record(uint8_t* buffer, int c, int s) {
  return buffer + (static_cast<size_t>(c) * kAnimSlots + s) * kAnimRecordBytes;
}
