/*
 * Draws GDI text with a one-pixel outline: the string is written four times in the outline colour,
 * shifted one pixel right, left, down and up, then once unshifted in the text colour on top.
 * Background mode and text colour are put back afterwards.
 */
#include "ui/screen/outlined_text.h"

namespace {

struct Offset {
  int32_t dx, dy;
};
constexpr Offset kOutline[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

void move(plat::RECT* r, Offset o) {
  r->left += o.dx;
  r->right += o.dx;
  r->top += o.dy;
  r->bottom += o.dy;
}

}  // namespace

plat::gdi::COLORREF draw_outlined_text(plat::gdi::HDC hdc, int32_t x, int32_t y, const char* text, int count,
                                       plat::gdi::COLORREF colour, plat::gdi::COLORREF outline) {
  // An opaque background would let each pass paint over the outline already drawn.
  const int mode = plat::gdi::SetBkMode(hdc, plat::gdi::TRANSPARENT);
  const plat::gdi::COLORREF before = plat::gdi::SetTextColor(hdc, outline);
  for (Offset o : kOutline) plat::gdi::TextOut(hdc, x + o.dx, y + o.dy, text, count);
  plat::gdi::SetTextColor(hdc, colour);
  plat::gdi::TextOut(hdc, x, y, text, count);
  plat::gdi::SetBkMode(hdc, mode);
  plat::gdi::SetTextColor(hdc, before);
  return before;
}

void draw_outlined_text_rect(plat::gdi::HDC hdc, plat::RECT* rect, const char* text, int count, uint32_t format,
                             plat::gdi::COLORREF colour, plat::gdi::COLORREF outline) {
  if (!rect) return;
  const int mode = plat::gdi::SetBkMode(hdc, plat::gdi::TRANSPARENT);
  const plat::gdi::COLORREF before = plat::gdi::SetTextColor(hdc, outline);
  plat::RECT r = *rect;
  for (Offset o : kOutline) {
    move(&r, o);
    plat::gdi::DrawText(hdc, text, count, &r, format);
    // Each shift must start from the caller's rectangle, and the final pass needs it unshifted.
    // Working on a copy also keeps the caller's own rectangle unchanged.
    r = *rect;
  }
  plat::gdi::SetTextColor(hdc, colour);
  plat::gdi::DrawText(hdc, text, count, &r, format);
  plat::gdi::SetBkMode(hdc, mode);
  plat::gdi::SetTextColor(hdc, before);
}
