// Unit graphics windows: for each troop slot one window onto the sprite archive grfmap that spans
// exactly the sprites its unit type uses, shared by every troop of the same type. Unit files bring
// their own graphics block instead (read by read_unit_type).
#pragma once

#include <cstdint>

#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"

// One window per troop slot.
extern LibWindow unitmem[kTroopSlots];
// Window bytes loaded in this level.
extern int32_t unitGraphicsBytes;

// True when the window has pointer, offset and size.
bool window_complete(const LibWindow& w);
// Copies into `slot` the complete window of another regiment slot 0..799 holding the same unit
// type; false when there is none.
bool share_unit_window(int slot, int unitTypeId);

// Gives the slot its window onto grfmap spanning every frame of the figures' animations in
// `anims` (figure c, slot s at anim_record). Nothing for unit files or an empty troop; a window
// that cannot be made is reported.
void map_unit_graphics(const Troop* troop, int slot, const uint8_t* anims);

// Animation slots each member of the troop can have: 20 when its first figure is a hero record
// (class 'q' or marks bit 3), else 10.
int member_anim_slots(const Troop& troop);
// The figure's `anims` (slots 0..9) or hero set (10..19) entry; 0 = no animation in that slot.
uint32_t figure_anim_mark(int figure, int slot);

// Empties every window record without releasing (tests and level unload after the heap is gone).
void reset_unit_windows();
