#include "platform/window/sdl_message_box.h"

#include <SDL.h>

#include <atomic>
#include <memory>
#include <thread>

namespace plat {
namespace {

// Shows a box on SDL; false when SDL cannot show one.
bool show_sdl_box(const std::string& text, const std::string& caption, uint32_t flags, int& answer) {
  const std::string utext = cp1252_to_utf8(text);
  const std::string ucaption = cp1252_to_utf8(caption);
  uint32_t sdlFlags = SDL_MESSAGEBOX_INFORMATION;
  uint32_t icon = flags & 0xF0;
  if (icon == MB_ICONERROR)
    sdlFlags = SDL_MESSAGEBOX_ERROR;
  else if (icon == MB_ICONWARNING)
    sdlFlags = SDL_MESSAGEBOX_WARNING;

  SDL_MessageBoxButtonData buttons[3];
  int count = 0;
  auto add = [&](int id, const char* label, uint32_t bflags) {
    buttons[count].flags = bflags;
    buttons[count].buttonid = id;
    buttons[count].text = label;
    ++count;
  };
  const uint32_t ret = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  const uint32_t esc = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      add(IDOK, "OK", ret);
      add(IDCANCEL, "Abbrechen", esc);
      break;
    case MB_YESNO:
      add(IDYES, "Ja", ret);
      add(IDNO, "Nein", esc);
      break;
    case MB_YESNOCANCEL:
      add(IDYES, "Ja", ret);
      add(IDNO, "Nein", 0);
      add(IDCANCEL, "Abbrechen", esc);
      break;
    default: add(IDOK, "OK", ret | esc); break;
  }
  SDL_MessageBoxData data{};
  data.flags = sdlFlags;
  data.title = ucaption.c_str();
  data.message = utext.c_str();
  data.numbuttons = count;
  data.buttons = buttons;
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return false;
  // Closing the box without a button counts as its escape button.
  answer = pressed >= 0 ? pressed : closed_answer(flags);
  return true;
}

// One box shown on a thread of its own, so that the caller can give up waiting for it.
struct OpenBox {
  std::atomic<bool> done{false};
  bool shown = false;
  int answer = 0;
};

class SdlDialog final : public DialogBackend {
 public:
  // SDL offers no way to close a box from outside; when the boxes are cancelled the caller goes
  // on with the box's closed answer, and the box (a helper program of SDL's on some desktops)
  // stays on screen until it is closed or the program ends.
  int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) override {
    auto box = std::make_shared<OpenBox>();
    box->answer = default_answer(flags);
    std::thread([box, text, caption, flags] {
      box->shown = show_sdl_box(text, caption, flags, box->answer);
      box->done.store(true);
      notify_box_answered();
    }).detach();
    if (!wait_for_box([&box] { return box->done.load(); })) return closed_answer(flags);
    if (box->shown) return box->answer;
    return stderr_dialog_backend().MessageBox(text, caption, flags);
  }
  void OutputDebugString(const std::string& text) override { stderr_dialog_backend().OutputDebugString(text); }
};

}  // namespace

DialogBackend& sdl_dialog_backend() {
  static SdlDialog backend;
  return backend;
}

}  // namespace plat
