// The scene brackets of drawers that do not simply join the frame's shared 3D pass: they unlock
// the back buffer and begin a scene of their own, and afterwards end it, lock the back buffer again
// and point renderTarget at it, as end_3d_pass does.
#pragma once

#include "platform/d3d/device.h"

// True when Direct3D drawing is on: a hardware device (d3dMode 4) and neither the system-memory
// frame nor the no-3D option of renderOptions.
bool direct3d_path();

// The display driver's device, or null without a driver or device.
plat::d3d::Device* driver_device();

// Unlocks the back buffer when asked and begins a scene.
void begin_own_scene(plat::d3d::Device* device, bool unlockBack);
// Ends the scene; when asked, locks the back buffer again and sets renderTarget's pixels and pitch.
void end_own_scene(plat::d3d::Device* device, bool relockBack);

// True while the frame's shared 3D pass is open.
bool shared_pass_open();
