// Unit types: the master description of a kind of regiment. Types 0..499 are entries of the unit
// archive (unitLib); types from 500 are loose "Unit%d.dat" files in the save folder (or on c:) that
// carry their own sprites. A unit type is read into one shared template record and, on request,
// into the caller's troop record, figure slots and animation buffer.
//
// Entry layout: the 509-byte Troop template; uint16 n; n 68-byte figures; uint16 m; the animation
// records (1239 bytes) of every figure c and slot d whose `anims` entry is non-zero, in that order;
// 160 unread bytes; for each archive figure of class 'q' a 40-byte hero extension (non-zero marks
// hero slot d) and one record per marked slot. A unit file follows the records with two 112-byte
// sound sets, 16,384 skipped bytes and its graphics block (a 2000-entry private key first).
//
// Not thread-safe on its own: every entry point takes the world lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "battle/troops/troop_records.h"
#include "data/unit_file_types.h"

// Flags of read_unit_type.
enum : int {
  UNIT_READ_TEMPLATE = 1,  // return the template
  UNIT_READ_GRAPHICS = 4,  // unit files: attach the graphics block to the slot's window
};

// The shared template record; valid until the next read.
extern Troop unitTemplate;

// Reads unit type `id` (see the layout above). `anims` is an animation buffer of kAnimBufferBytes
// (figure c, slot s at (c * 20 + s) * 1239), `figureSlots` 20 records of 108 bytes. Returns
// &unitTemplate when flags has UNIT_READ_TEMPLATE and the type was read, else null. Null for a
// negative id, a bad or short archive entry, a missing unit file or more than 20 figures.
Troop* read_unit_type(int slot, int id, Troop* copy, uint8_t* anims, uint8_t* figureSlots, int flags);

// For a single-figure hero troop of an archive type: reads the mounted animations (the next archive
// entry, when its name begins with the troop's, contains "beritten" and has group class 162) into
// `dest` (10 records). True when they were read.
bool load_mounted_hero_animations(int slot, uint8_t* dest);

// The raw 509-byte template of archive entry `id` (no values adjusted); false for an id outside
// the archive or a bad or short entry.
bool read_archive_template(int id, Troop* out);

// Releases every troop slot's unit graphics window (shared windows once).
void free_unit_graphics();

// A text that begins with a double quote loses its first and last character (the rest of the
// field is cleared).
void strip_text_quotes(char* text, size_t size);

// Clears the shared template.
void reset_unit_template();
