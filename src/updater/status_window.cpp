#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/clock.h"
#include "platform/sys/dialog.h"
#include "platform/window/present.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "updater/status_window.h"

namespace {

namespace gdi = plat::gdi;

// The window's layout in dialog units, turned into pixels with the base units of the usual dialog
// font (8 points at 96 dots per inch: 6 x 13 pixels; a unit is a quarter of the width and an eighth
// of the height).
constexpr int kBaseX = 6, kBaseY = 13;
int dlu_x(int units) { return gdi::MulDiv(units, kBaseX, 4); }
int dlu_y(int units) { return gdi::MulDiv(units, kBaseY, 8); }
constexpr int kWindowUnitsW = 317, kWindowUnitsH = 82;
constexpr int kTextUnitsX = 7, kTextUnitsY = 7, kTextUnitsW = 303, kTextUnitsH = 68;

constexpr const char* kCaption = "Velmora Dateiupdater";
constexpr const char* kInitialText = "Initialisiere";
constexpr const char* kIcon = "104";
constexpr gdi::COLORREF kFaceColour = gdi::RGB(0xC0, 0xC0, 0xC0);
constexpr gdi::COLORREF kTextColour = gdi::RGB(0, 0, 0);
// A static text: wrapped at word ends, "&" shown as it is (paths may hold one).
constexpr uint32_t kTextFormat = gdi::DT_LEFT | gdi::DT_TOP | gdi::DT_WORDBREAK | gdi::DT_NOPREFIX;
// Pauses are cut into slices of this length, with the messages pumped after each.
constexpr uint32_t kPumpSliceMs = 10;

struct StatusWindow {
  plat::HWND hwnd = nullptr;
  plat::dd::Surface* surface = nullptr;
  gdi::HFONT font = nullptr;
};

StatusWindow g_win;
bool g_drawHeadless = false;
std::vector<std::string> g_statusLog;

void pump_messages();

// The updater pauses between its steps through the clock; while the window is open this clock
// stands in front of the one in use and pumps the window's messages during every pause, so the
// window keeps answering the desktop.
class PumpingClock : public plat::Clock {
 public:
  explicit PumpingClock(plat::Clock& inner) : inner_(inner) {}
  int64_t Counter() override { return inner_.Counter(); }
  int64_t Frequency() override { return inner_.Frequency(); }
  void Sleep(uint32_t ms) override {
    do {
      const uint32_t step = std::min(ms, kPumpSliceMs);
      inner_.Sleep(step);
      ms -= step;
      pump_messages();
    } while (ms > 0);
  }
  plat::Clock& inner() { return inner_; }

 private:
  plat::Clock& inner_;
};

std::unique_ptr<PumpingClock> g_clock;

void present() {
  plat::dd::Surface* s = g_win.surface;
  plat::present_submit(
      s->pixels(), s->width(), s->height(), s->pitch(),
      s->format() == plat::dd::Format::Rgb555 ? plat::PresentFormat::Rgb555 : plat::PresentFormat::Rgb565);
}

// Draws the window's face and the status text into the surface and hands the picture over.
void draw(const std::string& text) {
  gdi::HDC dc = gdi::get_surface_dc(g_win.surface);
  if (!dc) return;
  const plat::RECT face{0, 0, g_win.surface->width(), g_win.surface->height()};
  gdi::FillRect(dc, &face, kFaceColour);
  gdi::SelectObject(dc, g_win.font);
  gdi::SetTextColor(dc, kTextColour);
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  plat::RECT box{dlu_x(kTextUnitsX), dlu_y(kTextUnitsY), dlu_x(kTextUnitsX + kTextUnitsW),
                 dlu_y(kTextUnitsY + kTextUnitsH)};
  gdi::DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, kTextFormat);
  gdi::release_dc(dc);
  present();
}

// The dialog has no commands: closing it does nothing (the update must not stop half way); the
// rest gets the default handling, and a window brought back gets its picture again.
plat::LRESULT status_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam) {
  switch (message) {
    case plat::WM_CLOSE: return 0;
    case plat::WM_ACTIVATEAPP:
      if (g_win.surface) present();
      return 0;
    case plat::WM_SYSCOMMAND: {
      plat::LRESULT r = plat::DefWindowProc(hwnd, message, wParam, lParam);
      if ((wParam & 0xFFF0) == plat::SC_RESTORE && g_win.surface) present();
      return r;
    }
    default: return plat::DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void pump_messages() {
  if (!g_win.hwnd || !plat::on_main_thread()) return;
  plat::MSG msg;
  while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
    plat::TranslateMessage(&msg);
    plat::DispatchMessage(&msg);
  }
}

}  // namespace

void status_window_draw_headless(bool on) { g_drawHeadless = on; }

void status_window_create() {
  if (g_win.hwnd || (!plat::windows_on_screen() && !g_drawHeadless)) return;
  plat::WindowDesc desc;
  desc.title = kCaption;
  desc.proc = status_proc;
  desc.popup = false;
  desc.width = dlu_x(kWindowUnitsW);
  desc.height = dlu_y(kWindowUnitsH);
  g_win.hwnd = plat::create_main_window(desc);
  if (!g_win.hwnd) return;                   // no window: the texts still go to standard output
  plat::set_window_icon(g_win.hwnd, kIcon);  // the program's icon, when it has one
  plat::dd::SurfaceDesc sd;
  sd.width = desc.width;
  sd.height = desc.height;
  if (plat::dd::create_surface(sd, &g_win.surface) != plat::dd::DD_OK) {
    status_window_destroy();
    return;
  }
  g_win.font = gdi::create_font("Arial", gdi::font_height_for_points(8));
  g_clock = std::make_unique<PumpingClock>(plat::clock());
  plat::set_clock(g_clock.get());
  plat::ShowWindow(g_win.hwnd, plat::SW_SHOW);
  draw(kInitialText);
  pump_messages();
}

void status_window_destroy() {
  if (g_clock) {
    // Only when nobody has replaced it since; the real clock is put back as null.
    if (&plat::clock() == g_clock.get())
      plat::set_clock(&g_clock->inner() == &plat::real_clock() ? nullptr : &g_clock->inner());
    g_clock.reset();
  }
  if (g_win.font) gdi::DeleteObject(g_win.font);
  if (g_win.surface) plat::dd::release_surface(g_win.surface);
  if (g_win.hwnd) {
    plat::DestroyWindow(g_win.hwnd);
    // The updater is the only user of the window layer in its process: the layer goes back to its
    // start (its video closed); platform_shutdown ends SDL.
    plat::reset_window_state();
  }
  g_win = StatusWindow{};
}

void show_status(const std::string& text) {
  g_statusLog.push_back(text);
  std::string out = plat::cp1252_to_utf8(text);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  if (g_win.surface) {
    draw(text);
    pump_messages();
  }
}

void show_status_f(const char* format, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  show_status(buf);
}

const std::vector<std::string>& status_log() { return g_statusLog; }
void reset_status_log() { g_statusLog.clear(); }
