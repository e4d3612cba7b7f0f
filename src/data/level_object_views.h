// What the troops library reads and sets of the level's map graphics and structures, every index
// checked against its table: the level objects with their destructible rows, the destructible rows
// themselves, a structure definition's damage states, the level object of an obj.dat id, and the
// animation of tile elements and level objects. Each answers false (or -1, or count 0) while no
// level is loaded or for an index outside its table.
#pragma once

#include "battle/troops/hooks.h"

int level_object_count();
// Frame count, obj.dat id and destructible row of a level object.
bool level_object_view(int index, LevelObjectView* out);
// A row of destructibleObjects (rows before the closing row only).
bool destructible_view(int row, DestructibleView* out);
// Damage state 0..5 of structure definition `definition`: its picture (the low 12 bits of the
// state's first part word, levelObjectCount or above for none) and its footprint in objectBlob
// (count 0 and null when the stored offset and count do not lie inside the blob).
bool structure_state_view(int definition, int state, StructureStateView* out);
// The level object with this obj.dat id, -1 for none.
int level_object_of_id(int objId);

// A tile element's frame count and animation link (its phase word, signed); false for an unknown
// graphic. Only the low 15 bits of a map graphic word name the element (the top bit marks a
// covered cell).
bool tile_animation(int graphic, int* frames, int* link);
// Sets the element's phase word to `link` (-1 - slot binds it to effect slot `slot`).
void set_tile_animation_link(int graphic, int link);
// The frame count of a level object whose frames follow its map object (flag bit 7 of its phase
// byte); false for any other or an unknown one.
bool object_animation_frames(int graphic, int* frames);
