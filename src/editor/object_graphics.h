// The objects of the "obj" archive as the editor keeps them: each 448-byte entry as stored (library
// number at byte 4, frame count at 8, graphic numbers into "art_grf" from 12, a name at 416), the
// lookup by library number and view 0 of the object palette. Filled by map_object_library.
#pragma once

#include <cstdint>
#include <vector>

#include "render/blit/rle_sprite.h"

constexpr int kObjectGraphicSlots = 5000;
constexpr int kObjectLibNumbers = 7000;
constexpr size_t kObjectEntryBytes = 448;

struct ObjectGraphic {
  uint8_t bytes[kObjectEntryBytes];

  int32_t lib_number() const;
  int32_t frame_count() const;
  int32_t graphic(int frame) const;  // frame 0..14
  const char* name() const;          // char[32] at 416, terminated by the reader
};
static_assert(sizeof(ObjectGraphic) == kObjectEntryBytes);

extern std::vector<ObjectGraphic> objectGraphics;
extern int32_t objectGraphicCount;
extern int32_t objectByLibNumber[kObjectLibNumbers];  // graphic index, -1 not loaded
extern std::vector<int32_t> objectViewAll;            // view 0: every object in load order

// Reads "obj.key"/"obj.dat" from artFolder. An entry stays when it is 448 bytes, lies in the data,
// has a library number below 7000 and its first frame a whole "art_grf" sprite of 1..1999 pixels
// in both directions. Missing files leave the table empty. 1.
int map_object_library();
// The sprite of frame `frame` of object graphic `index`, or null.
const RleSprite* object_sprite(int32_t index, int frame);
void free_object_graphics();
