// The camera of the loading screen: an orthographic projection of x -10..10, y -7..7 and depth
// 2..16, seen from (0, 0, -12) towards the origin with the engine's up vector.
#pragma once

// Sets both transforms on the display's 3D device; nothing without one.
void set_loading_camera();
