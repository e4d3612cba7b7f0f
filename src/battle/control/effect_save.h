// The effect slots in a save game. The table goes whole and raw (300 records of 38 bytes) with the
// other global arrays; later the "SAVESFX   " block (a 10-byte tag) carries the particle arrays of
// the live slots in slot order, each as many bytes as its kind keeps:
//   trail points (kind 15)                      launchHeight x 12
//   particles (7, 13, 14, 16, 17, 20, 23, 24, 25, 27, 29, 31, 37, 38, 42, 44, 51)  launchHeight x 21
//   value lists (49, 57)                        ((2 x launchHeight) / 21 + 1) x 21
//   a value list (50)                           2 x launchHeight
//   a fixed record (58)                         312
// and nothing for the other kinds. An array shorter than its saved size (the value lists of 49 and
// 57 hold 2 x launchHeight bytes) is written as far as it reaches and padded with zeros. Reading
// gives each such slot a fresh array of the saved size from the level heap; a slot whose array
// cannot be had is freed.
#pragma once

#include <cstddef>
#include <cstdio>

// Bytes the kind keeps in its particle array for a count of `count`; 0 for none.
size_t effect_saved_bytes(int kind, int count);

bool write_effect_slots(std::FILE* file);
bool read_effect_slots(std::FILE* file);
bool write_effect_particles(std::FILE* file);
// False when the tag is missing (the position goes back to it) or the data ends early.
bool read_effect_particles(std::FILE* file);
