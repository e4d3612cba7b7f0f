// Start-up of the platform layer shared by the three programs.
#pragma once

namespace plat {

// Chooses the back ends: headless when GH2_HEADLESS=1 or when there is no display
// (neither DISPLAY nor WAYLAND_DISPLAY is set). Safe to call more than once.
void platform_init(int argc, char** argv);
void platform_shutdown();
bool headless();
// Tests force a back end.
void set_headless(bool on);

}  // namespace plat
