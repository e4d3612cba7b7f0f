/*
 * Runs simple dialogs drawn inside the game window, kept in one list whose order is the stacking
 * order, the front one last. open_dialog lays out the controls and sends DLG_INIT; afterwards
 * clicks and elapsed time become messages to the dialog's procedure. An ended box stays in the
 * list, ignored by send, until drop_ended sweeps it out at the start of a later call. The list
 * holds pointers, so a DialogBox keeps its address when others open or move, but not beyond that
 * sweep.
 */
#include "core/options_dialog_box.h"

#include <algorithm>

#include "base/screen_mode.h"

namespace {

constexpr int kWidth = 260;
constexpr int kRow = 22;
// Pixels above the first row, not a number of rows: a title bar of 20 and a gap of 6.
constexpr int kTitleRows = 26;
constexpr int kMargin = 10;
constexpr int kBox = 12;

std::vector<std::unique_ptr<DialogBox>> dialogs;

void drop_ended() {
  dialogs.erase(std::remove_if(dialogs.begin(), dialogs.end(), [](const auto& d) { return d->ended; }), dialogs.end());
}

bool inside(const plat::RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void send(DialogBox& d, int message, int id) {
  if (d.proc != nullptr && !d.ended) d.proc(d, message, id);
}

plat::RECT offset(const plat::RECT& r, const plat::RECT& by) {
  return plat::RECT{r.left + by.left, r.top + by.top, r.right + by.left, r.bottom + by.top};
}

void draw_control(plat::gdi::HDC hdc, const DialogControl& c, const plat::RECT& at) {
  using plat::gdi::RGB;
  plat::RECT text = at;
  switch (c.kind) {
    case ControlKind::Button:
      plat::gdi::FillRect(hdc, &at, RGB(200, 200, 200));
      plat::gdi::DrawText(hdc, c.text.c_str(), -1, &text, plat::gdi::DT_CENTER);
      return;
    case ControlKind::CheckBox: {
      const plat::RECT box{at.left, at.top + 4, at.left + kBox, at.top + 4 + kBox};
      plat::gdi::FillRect(hdc, &box, RGB(255, 255, 255));
      if (c.checked) {
        const plat::RECT mark{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
        plat::gdi::FillRect(hdc, &mark, RGB(0, 0, 0));
      }
      text.left += kBox + 6;
      plat::gdi::DrawText(hdc, c.text.c_str(), -1, &text, plat::gdi::DT_LEFT);
      return;
    }
    case ControlKind::Slider: {
      const plat::RECT track{at.left, at.top + 9, at.right, at.top + 12};
      plat::gdi::FillRect(hdc, &track, RGB(120, 120, 120));
      // At least 1, so that equal limits do not divide by zero. The thumb is 6 wide, so a row of
      // 240 leaves 234 to travel: position 64 of 0 to 127 puts it 117 pixels from the left.
      const int span = std::max(1, c.high - c.low);
      const int x = at.left + (at.right - at.left - 6) * (c.position - c.low) / span;
      const plat::RECT thumb{x, at.top + 3, x + 6, at.top + 18};
      plat::gdi::FillRect(hdc, &thumb, RGB(40, 40, 160));
      return;
    }
    case ControlKind::Edit:
      plat::gdi::FillRect(hdc, &at, RGB(255, 255, 255));
      plat::gdi::DrawText(hdc, c.text.c_str(), -1, &text, plat::gdi::DT_LEFT);
      return;
    case ControlKind::Group: plat::gdi::DrawText(hdc, c.text.c_str(), -1, &text, plat::gdi::DT_LEFT); return;
  }
}

}  // namespace

// Returns the first match, so controls sharing an id are not all reachable. The accessors below
// turn a null result into false, 0, an empty text or no action.
DialogControl* DialogBox::control(int id) {
  for (DialogControl& c : controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

bool DialogBox::checked(int id) {
  const DialogControl* c = control(id);
  return c != nullptr && c->checked;
}

void DialogBox::check(int id, bool on) {
  if (DialogControl* c = control(id)) c->checked = on;
}

int DialogBox::position(int id) {
  const DialogControl* c = control(id);
  return c != nullptr ? c->position : 0;
}

void DialogBox::set_range(int id, int low, int high) {
  if (DialogControl* c = control(id)) {
    c->low = low;
    // std::clamp needs low <= high, so a reversed range shrinks to the single value `low`.
    c->high = std::max(low, high);
    c->position = std::clamp(c->position, c->low, c->high);
  }
}

void DialogBox::set_position(int id, int pos) {
  if (DialogControl* c = control(id)) c->position = std::clamp(pos, c->low, c->high);
}

std::string DialogBox::text(int id) {
  const DialogControl* c = control(id);
  return c != nullptr ? c->text : std::string();
}

void DialogBox::set_text(int id, const std::string& t) {
  if (DialogControl* c = control(id)) c->text = t;
}

// Keeps the size and moves the box. The game options, 15 rows, are 26 + 15 * 22 + 10 = 366 high
// and 260 wide; at 800x600 they land at left 270, top 117.
void DialogBox::centre() {
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  rect.left = (screenWidth - w) / 2;
  rect.top = (screenHeight - h) / 2;
  rect.right = rect.left + w;
  rect.bottom = rect.top + h;
}

DialogBox* open_dialog(int resource, const char* title, const std::vector<ControlLayout>& layout, DialogProc proc) {
  drop_ended();
  auto d = std::make_unique<DialogBox>();
  d->resource = resource;
  d->title = title;
  d->proc = proc;
  int y = kTitleRows;
  for (const ControlLayout& s : layout) {
    DialogControl c;
    c.id = s.id;
    c.kind = s.kind;
    c.text = s.text;
    c.rect = plat::RECT{kMargin, y, kWidth - kMargin, y + kRow - 2};
    d->controls.push_back(c);
    y += kRow;
  }
  // Set before DLG_INIT is sent, because procedures call centre(), which reads the size from here.
  d->rect = plat::RECT{0, 0, kWidth, y + kMargin};
  dialogs.push_back(std::move(d));
  // Taken before the message goes out: a procedure that opens another dialog would change what
  // back() refers to.
  DialogBox* opened = dialogs.back().get();
  send(*opened, DLG_INIT, 0);
  return opened;
}

const std::vector<std::unique_ptr<DialogBox>>& open_dialogs() {
  drop_ended();
  return dialogs;
}

DialogBox* find_dialog(int resource) {
  for (const auto& d : dialogs) {
    if (!d->ended && d->resource == resource) return d.get();
  }
  return nullptr;
}

// Only marks the box, because procedures call this on their own dialog and go on using it until
// they return.
void end_dialog(DialogBox& dialog, int result) {
  dialog.ended = true;
  dialog.result = result;
}

void bring_to_front(DialogBox& dialog) {
  auto it = std::find_if(dialogs.begin(), dialogs.end(), [&](const auto& d) { return d.get() == &dialog; });
  // Moves the box to the end and keeps the order of the rest: raising A in A, B, C gives B, C, A.
  if (it != dialogs.end()) std::rotate(it, it + 1, dialogs.end());
}

bool dialog_click(int x, int y) {
  drop_ended();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    DialogBox& d = **it;
    if (!inside(d.rect, x, y)) continue;
    for (DialogControl& c : d.controls) {
      const plat::RECT at = offset(c.rect, d.rect);
      if (!inside(at, x, y)) continue;
      const int id = c.id;  // the procedure may open dialogs and so move `c`
      switch (c.kind) {
        case ControlKind::CheckBox:
          c.checked = !c.checked;
          send(d, DLG_COMMAND, id);
          break;
        case ControlKind::Button: send(d, DLG_COMMAND, id); break;
        case ControlKind::Slider: {
          // One less than the row's width, so that its last pixel reaches the upper limit: in a
          // row of 240, offset 239 gives 127 and offset 120 gives 63.
          const int width = std::max(1, at.right - at.left - 1);
          c.position = std::clamp(c.low + (x - at.left) * (c.high - c.low) / width, c.low, c.high);
          send(d, DLG_SLIDER, id);
          break;
        }
        default: break;
      }
      // Leaves at once, since the procedure may have opened a dialog and so invalidated the
      // iterators of both loops.
      return true;
    }
    // A click between the controls is still taken, so it does not reach a dialog behind this one.
    return true;
  }
  return false;
}

void dialog_time_passes(uint32_t ms) {
  drop_ended();
  const size_t n = dialogs.size();
  // Indexes rather than iterators, as a timer procedure may open dialogs; those lie beyond `n` and
  // get no time in this pass.
  for (size_t i = 0; i < n && i < dialogs.size(); ++i) {
    DialogBox& d = *dialogs[i];
    if (d.timerPeriodMs <= 0) continue;
    d.timerElapsedMs += ms;
    // Catches up on long gaps: 450 ms at a period of 200 sends two messages and carries 50 over.
    // It stops as soon as the procedure ends its dialog.
    while (!d.ended && d.timerElapsedMs >= static_cast<uint32_t>(d.timerPeriodMs)) {
      d.timerElapsedMs -= static_cast<uint32_t>(d.timerPeriodMs);
      send(d, DLG_TIMER, 0);
    }
  }
}

void draw_open_dialogs(plat::gdi::HDC hdc) {
  if (hdc == nullptr) return;
  // Created at the first draw and kept for all later ones; the context's previous font is selected
  // back at the end.
  static plat::gdi::HFONT font = plat::gdi::create_font("Arial", plat::gdi::font_height_for_points(9));
  const plat::gdi::HFONT previous = plat::gdi::SelectObject(hdc, font);
  for (const auto& d : open_dialogs()) {
    plat::gdi::FillRect(hdc, &d->rect, plat::gdi::RGB(212, 208, 200));
    const plat::RECT bar{d->rect.left, d->rect.top, d->rect.right, d->rect.top + kTitleRows - 6};
    plat::gdi::FillRect(hdc, &bar, plat::gdi::RGB(10, 36, 106));
    plat::RECT title = bar;
    title.left += 6;
    plat::gdi::SetBkMode(hdc, plat::gdi::TRANSPARENT);
    plat::gdi::SetTextColor(hdc, plat::gdi::RGB(255, 255, 255));
    plat::gdi::DrawText(hdc, d->title.c_str(), -1, &title, plat::gdi::DT_LEFT);
    plat::gdi::SetTextColor(hdc, plat::gdi::RGB(0, 0, 0));
    for (const DialogControl& c : d->controls) draw_control(hdc, c, offset(c.rect, d->rect));
  }
  plat::gdi::SelectObject(hdc, previous);
}

void close_all_dialogs() { dialogs.clear(); }
