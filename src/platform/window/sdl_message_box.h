// The real dialog back end: message boxes on SDL2 (German button texts, as the game's boxes have),
// the headless back end's standard error output where SDL cannot show one. Debugger output as on
// the headless back end.
#pragma once

#include "platform/sys/dialog.h"

namespace plat {

DialogBackend& sdl_dialog_backend();

}  // namespace plat
