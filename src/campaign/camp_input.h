// The input side of the camp screens: the naming dialog and the words kept between events.
#pragma once

#include <cstdint>

// The naming dialog, a modal dialog procedure (ui/screen/modal_dialog.h) whose text argument
// points at the troop slot (int32_t) of the unit to name. Enter writes the name into the troop's
// individual name and sets dialogResult 1; Esc leaves it unchanged. At most 79 characters.
void naming_dialog_proc(int type, int reserved, int32_t event, void* troopSlot);

// The scroll clock back to its start.
void reset_camp_input();
// The glide directions and the last selected index back to their start.
void reset_camp_event_words();
