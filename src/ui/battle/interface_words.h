// The battle interface's own words that the battle window and the command bar share: the drag
// start, the popup's corner and the chat line. The troop and order words live where the battle
// view reads them (view/view_inputs.h, view/level_inputs.h, view/frame_state.h).
#pragma once

#include <atomic>
#include <cstdint>

constexpr int kChatLineSize = 81;  // 80 characters and a terminating zero

// The map-pixel position of the pointer where the left button went down.
extern std::atomic<int32_t> dragStartX, dragStartY;
// The popup menu's top-left corner on the screen (100, 100 at the start).
extern std::atomic<int32_t> popupX, popupY;
// The chat line being typed; also a menu name carried with an input event.
extern char chatLine[kChatLineSize];

// No drag, the popup at 100, 100, an empty chat line.
void reset_interface_words();
