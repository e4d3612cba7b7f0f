// The real back end's input (internal to the window layer): SDL events into the input entry points,
// and the cursor's visibility, the capture and cursor moves onto the SDL window.
#pragma once

#include <SDL.h>

namespace plat::detail {

void input_from_sdl_event(const SDL_Event& e);
void apply_input_to_sdl(SDL_Window* window, SDL_Renderer* renderer);

}  // namespace plat::detail
