/*
 * Translates between SDL and the virtual input state, in both directions. Incoming SDL events
 * become calls to the input entry points, with keys mapped to virtual-key codes on the way. Going
 * out, cursor visibility, relative mode and a pending warp are applied to SDL.
 * input_relative_mode() steers both: it selects how motion is read and whether a warp reaches the
 * system pointer.
 */
#include "platform/window/sdl_input.h"

#include "platform/window/input.h"
#include "platform/window/window_internal.h"

namespace plat {

int vk_from_sdl(int32_t key, int32_t scan) {
  // Keycodes come first so that letters follow the keyboard layout: the Z key of a German keyboard
  // gives 'Z', although its scancode is SDL_SCANCODE_Y.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (scan >= SDL_SCANCODE_F1 && scan <= SDL_SCANCODE_F12) return VK_F1 + (scan - SDL_SCANCODE_F1);
  // SDL's keypad scancodes run from 1 to 9 with 0 after them, so 0 has its own case below. Keypad
  // 3 gives 0x60 + 1 + 2 = 0x63.
  if (scan >= SDL_SCANCODE_KP_1 && scan <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (scan - SDL_SCANCODE_KP_1);
  switch (scan) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    default: break;
  }
  // Letters of other layouts (umlauts) sit on the punctuation keys' positions.
  if (scan >= SDL_SCANCODE_A && scan <= SDL_SCANCODE_Z) return 'A' + (scan - SDL_SCANCODE_A);
  // input_key() ignores 0, so an unmapped key posts nothing.
  return 0;
}

namespace detail {

void input_from_sdl_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    // Repeats of a held key pass through as further presses; input_key() finds the key already
    // down and sets the repeat bit.
    case SDL_KEYUP: input_key(vk_from_sdl(e.key.keysym.sym, e.key.keysym.scancode), e.type == SDL_KEYDOWN); break;
    case SDL_TEXTINPUT: input_text_utf8(e.text.text); break;
    case SDL_MOUSEMOTION:
      if (input_relative_mode())
        input_mouse_by(e.motion.xrel, e.motion.yrel);
      else
        input_mouse_to(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Without this test the middle button would be passed on as 1, the right button.
      if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
        input_button(e.button.button == SDL_BUTTON_LEFT ? 0 : 1, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    default: break;
  }
}

void apply_input_to_sdl(SDL_Window* window, SDL_Renderer* renderer) {
  // Set only on a change: SDL sets the cursor of every window anew on each call.
  const int shown = input_cursor_shown() ? SDL_ENABLE : SDL_DISABLE;
  if (SDL_ShowCursor(SDL_QUERY) != shown) SDL_ShowCursor(shown);
  const bool relative = input_relative_mode();
  if ((SDL_GetRelativeMouseMode() == SDL_TRUE) != relative) SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
  int x, y;
  // The warp is taken before the mode is tested, so one requested in relative mode is used up here
  // and cannot move the pointer later, when that mode ends.
  if (input_take_warp(x, y) && !relative) {
    int ox, oy, w, h;
    client_geometry(ox, oy, w, h);
    // The renderer's logical size maps client pixels to the scaled window (with its black bars).
    int wx = x - ox, wy = y - oy;
    // With a logical size of 640x480 in a 1280x960 window, client (100, 50) becomes (200, 100).
    // Without a renderer the client position is used unchanged.
    if (renderer) SDL_RenderLogicalToWindow(renderer, static_cast<float>(x - ox), static_cast<float>(y - oy), &wx, &wy);
    SDL_WarpMouseInWindow(window, wx, wy);
    // Motion still queued from before the warp would pull the virtual cursor back to the old
    // place.
    SDL_FlushEvent(SDL_MOUSEMOTION);
  }
}

}  // namespace detail
}  // namespace plat
