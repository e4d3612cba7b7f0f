// Sprites taken from archive entries. The walk of every drawer trusts a row's declared byte length,
// so a sprite is checked against its entry's length once, here, where it leaves the archive: a
// sprite whose rows or appended sprites reach past its entry is treated as missing (null, so it is
// not drawn), and the first such entry of a program run is reported to the debugger output.
#pragma once

#include "data/ghlib.h"
#include "render/blit/rle_sprite.h"

constexpr const char* kGraphicTag = "GRAPHIC  ";

// The sprite of an entry of the library's data view (GHLibClass::get_entry), or null.
const RleSprite* lib_sprite(const GHLibClass* lib, int index, const char* tag = kGraphicTag);
// The sprite of an entry reached through a window (GHLibClass::get_entry_in), or null.
const RleSprite* lib_sprite_in(const GHLibClass* lib, int index, const char* tag, const LibWindow* window);

// The same check for a payload of `length` bytes already taken from entry `index` of `lib` (a heap
// copy, say): the payload as a sprite, or null (reported like the others).
const RleSprite* checked_lib_sprite(const GHLibClass* lib, int index, const uint8_t* payload, int32_t length);

// Lets the next faulty sprite be reported again.
void reset_lib_sprite_report();
