// The headless window back end: windows in memory only. Geometry, messages, input from the input
// source and presented frames work as on the real back end; nothing is shown and there are no
// platform events to poll.
#include "platform/window/window_backend.h"
#include "platform/window/window_internal.h"

namespace plat {
namespace {

class HeadlessWindowBackend final : public WindowBackend {
 public:
  bool Open(Window& w, const WindowDesc& desc) override {
    detail::set_geometry(w, desc.popup, desc.width, desc.height);
    return true;
  }
  void Close(Window&) override {}
  void Place(Window&) override {}
  void Show(Window&, int) override {}
  void SetTitle(Window&, const std::string&) override {}
  void Pump(Window&) override {}
  void ApplyInput(Window&) override {}
  bool Polls(const Window&) const override { return false; }
  void Shutdown() override {}
  bool OnScreen() const override { return false; }
};

}  // namespace

WindowBackend& headless_window_backend() {
  static HeadlessWindowBackend backend;
  return backend;
}

}  // namespace plat
