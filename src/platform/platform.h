// Start-up and end of the platform layer, shared by the three programs. platform_init decides once
// whether to run headless (GH2_HEADLESS=1, or no display: neither DISPLAY nor WAYLAND_DISPLAY set)
// and installs the back end of every interface: the real ones (SDL2 window and message boxes,
// SDL2_mixer) with SDL started, or the headless ones (memory windows, messages to standard error,
// the silent mixer). platform_shutdown ends SDL. Safe to call more than once; the first call decides.
#pragma once

namespace plat {

void platform_init(int argc, char** argv);
void platform_shutdown();
// Whether platform_init chose the headless back ends.
bool platform_headless();

}  // namespace plat
