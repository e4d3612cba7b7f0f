// The two dialog procedures most callers use: the confirmation box (the text with "OK" and
// "Abbrechen") and the message box (the text with "OK"). The text argument is the message. Each box
// first shows itself with the first input event after it opens.
#pragma once

#include <cstdint>

// dialogResult 1 for "OK", 0 for "Abbrechen". Only a mouse event with the left button down over a
// button ends it.
void confirm_box_proc(int type, int reserved, int32_t event, void* text);
// dialogResult 1 when "OK" was clicked. Any event with the left button held over "OK" ends it, so a
// move with the button held counts as well.
void message_box_proc(int type, int reserved, int32_t event, void* text);

// Both boxes' mouse-over words back to "none".
void reset_message_boxes();
