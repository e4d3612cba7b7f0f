/*
 * Draws text, lines and filled rectangles straight into the memory of a 16-bit surface.
 * get_surface_dc registers a context in g_dcs, and the drawing and setter calls look their handle
 * up through detail::state, failing when it is not there. DrawText breaks its text up with
 * layout_text_lines, and both it and TextOut paint through draw_line_of_text; pixels end in
 * put_pixel or blend_pixel, which drop points outside the surface. The registry lock covers just
 * the lookup, so a context must not be released while another call is still using it.
 */
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <set>

#include "platform/gdi/gdi_internal.h"

namespace plat::gdi {

struct DC {
  detail::DcState s;
};

namespace {

std::mutex g_dcMutex;
std::set<DC*> g_dcs;
// Loaded once per text call, so the null test and the call in observe use the same pointer even if
// another thread swaps it.
std::atomic<TextObserver> g_observer{nullptr};

// A negative length means the text ends at its zero byte; otherwise the buffer must hold that many
// bytes.
int text_length(const char* text, int length) { return length < 0 ? static_cast<int>(std::strlen(text)) : length; }

// Callers hold font_mutex. The loop variable is unsigned so that bytes from 128 up reach glyph as
// 128 to 255, not as negative codes.
int measure(Font* f, const std::string& s) {
  int w = 0;
  for (unsigned char c : s) w += detail::glyph(f, c).advance;
  return w;
}

// Runs before alignment and wrapping, so the observer gets the caller's own text and coordinates,
// not the final placing.
void observe(detail::DcState& dc, bool drawText, const std::string& text, RECT rect, uint32_t flags) {
  TextObserver observer = g_observer.load();
  if (!observer) return;
  TextCall call;
  call.drawText = drawText;
  call.text = text;
  call.rect = rect;
  call.flags = flags;
  if (dc.font) call.face = detail::font_weight_face(dc.font, call.height, call.weight);
  call.colour = dc.text;
  call.bkColour = dc.bk;
  call.bkMode = dc.bkMode;
  observer(call);
}

// Draws one line with its cell's top-left corner at (x, y), clipped to clip.
void draw_line_of_text(detail::DcState& dc, int x, int y, const std::string& s, const RECT& clip) {
  int ascent, descent;
  detail::font_metrics(dc.font, ascent, descent);
  // The background covers the whole cell and goes down first, or it would hide the glyphs.
  if (dc.bkMode == OPAQUE) {
    int w = measure(dc.font, s);
    detail::fill(dc, std::max<int>(x, clip.left), std::max<int>(y, clip.top), std::min<int>(x + w, clip.right),
                 std::min<int>(y + ascent + descent, clip.bottom), dc.bk);
  }
  int pen = x;
  for (unsigned char c : s) {
    const detail::Glyph& g = detail::glyph(dc.font, c, !dc.smoothText);
    // Glyph tops count upwards from the baseline: with y 100, ascent 12 and top 9, the first row
    // lands at 103.
    int gx = pen + g.left, gy = y + ascent - g.top;
    for (int row = 0; row < g.rows; ++row) {
      int py = gy + row;
      if (py < clip.top || py >= clip.bottom) continue;
      for (int col = 0; col < g.width; ++col) {
        int px = gx + col;
        if (px < clip.left || px >= clip.right) continue;
        int cov = g.coverage[static_cast<size_t>(row) * g.width + col];
        if (!dc.smoothText) {
          if (cov) detail::put_pixel(dc, px, py, dc.text);
        } else if (cov) {
          detail::blend_pixel(dc, px, py, dc.text, cov);
        }
      }
    }
    pen += g.advance;
  }
}

RECT surface_clip(const detail::DcState& dc) { return RECT{0, 0, dc.surface->width(), dc.surface->height()}; }

// Drops bytes from the end until the rest plus the dots fits. The dots stay even when they alone
// are too wide, so the result can exceed width.
std::string ellipsize(Font* f, const std::string& line, int width) {
  if (measure(f, line) <= width) return line;
  std::string s = line;
  while (!s.empty() && measure(f, s + "...") > width) s.pop_back();
  return s + "...";
}

}  // namespace

namespace detail {

DcState* state(HDC hdc) {
  std::lock_guard<std::mutex> lock(g_dcMutex);
  return hdc && g_dcs.count(hdc) ? &hdc->s : nullptr;
}

// Keeps the top bits of each channel: (255, 128, 0) gives 0xFC00 in 5-6-5 and 0x7E00 in 5-5-5. Any
// format but Rgb565 is packed as 5-5-5, so get_surface_dc has to turn the others away.
uint16_t pack(dd::Format f, uint8_t r, uint8_t g, uint8_t b) {
  if (f == dd::Format::Rgb565) return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
  return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

// Repeats each channel's top bits in its low ones so that full intensity becomes 255, not 248; a
// 5-bit 16 becomes 128 | 4 = 132. Packing the result again gives back the same field.
void unpack(dd::Format f, uint16_t p, uint8_t& r, uint8_t& g, uint8_t& b) {
  int r5, g6, b5 = p & 0x1F;
  if (f == dd::Format::Rgb565) {
    r5 = p >> 11;
    g6 = (p >> 5) & 0x3F;
    g = static_cast<uint8_t>(g6 << 2 | g6 >> 4);
  } else {
    r5 = (p >> 10) & 0x1F;
    g6 = (p >> 5) & 0x1F;
    g = static_cast<uint8_t>(g6 << 3 | g6 >> 2);
  }
  r = static_cast<uint8_t>(r5 << 3 | r5 >> 2);
  b = static_cast<uint8_t>(b5 << 3 | b5 >> 2);
}

// LineTo relies on this bounds check, since it passes points without clipping them.
void put_pixel(DcState& dc, int x, int y, COLORREF c) {
  dd::Surface* s = dc.surface;
  if (x < 0 || y < 0 || x >= s->width() || y >= s->height()) return;
  uint16_t p = pack(s->format(), GetRValue(c), GetGValue(c), GetBValue(c));
  std::memcpy(s->pixels() + static_cast<size_t>(y) * s->pitch() + static_cast<size_t>(x) * 2, &p, 2);
}

void blend_pixel(DcState& dc, int x, int y, COLORREF c, int cov) {
  dd::Surface* s = dc.surface;
  if (x < 0 || y < 0 || x >= s->width() || y >= s->height()) return;
  uint8_t* at = s->pixels() + static_cast<size_t>(y) * s->pitch() + static_cast<size_t>(x) * 2;
  uint16_t old;
  std::memcpy(&old, at, 2);
  uint8_t r, g, b;
  unpack(s->format(), old, r, g, b);
  // Coverage runs from 0 to 255, and adding 127 rounds the division to the nearest value: 0 mixed
  // with 200 at coverage 128 gives 100. At 255 the new colour comes out exactly.
  auto mix = [cov](int dst, int src) { return static_cast<uint8_t>((dst * (255 - cov) + src * cov + 127) / 255); };
  uint16_t p = pack(s->format(), mix(r, GetRValue(c)), mix(g, GetGValue(c)), mix(b, GetBValue(c)));
  std::memcpy(at, &p, 2);
}

// Right and bottom are exclusive. Clamping first keeps the loops to visible pixels, and an empty
// or reversed rectangle paints nothing.
void fill(DcState& dc, int left, int top, int right, int bottom, COLORREF c) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, dc.surface->width());
  bottom = std::min(bottom, dc.surface->height());
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) put_pixel(dc, x, y, c);
}

}  // namespace detail

// Palette surfaces are refused because the pixel writers store two bytes per pixel. The context
// keeps a bare pointer, so the surface must outlive it, and the caller ends it with release_dc.
HDC get_surface_dc(dd::Surface* surface) {
  if (!surface || surface->format() == dd::Format::Pal8 || surface->format() == dd::Format::Unknown) return nullptr;
  surface->finish_pending();  // the context draws into the pixels as they are now
  auto* dc = new DC();
  dc->s.surface = surface;
  std::lock_guard<std::mutex> lock(g_dcMutex);
  g_dcs.insert(dc);
  return dc;
}

void release_dc(HDC hdc) {
  std::lock_guard<std::mutex> lock(g_dcMutex);
  // Deletes only what was still registered, so releasing null or the same handle twice in a row
  // does nothing.
  if (g_dcs.erase(hdc)) delete hdc;
}

HFONT SelectObject(HDC hdc, HFONT font) {
  auto* s = detail::state(hdc);
  if (!s) return nullptr;
  HFONT old = s->font;
  // A null font leaves the selection alone, which makes the call a plain query.
  if (font) s->font = font;
  return old;
}

// Each setter returns the previous value so that callers can put it back; an unknown handle gives
// zero.
#define GH2_DC_SETTER(type, name, field) \
  type name(HDC hdc, type v) {           \
    auto* s = detail::state(hdc);        \
    if (!s) return type{};               \
    type old = s->field;                 \
    s->field = v;                        \
    return old;                          \
  }
GH2_DC_SETTER(COLORREF, SetTextColor, text)
GH2_DC_SETTER(COLORREF, SetBkColor, bk)
GH2_DC_SETTER(int, SetBkMode, bkMode)
GH2_DC_SETTER(COLORREF, SetDCPenColor, pen)
GH2_DC_SETTER(COLORREF, SetDCBrushColor, brush)
GH2_DC_SETTER(int, SetStretchBltMode, stretchMode)
GH2_DC_SETTER(int, SetTextSmoothing, smoothText)
#undef GH2_DC_SETTER

uint32_t SetTextAlign(HDC hdc, uint32_t align) {
  auto* s = detail::state(hdc);
  // Zero is a valid alignment (left and top), so failure needs a value of its own.
  if (!s) return GDI_ERROR;
  uint32_t old = s->align;
  s->align = align;
  return old;
}

uint32_t GetTextAlign(HDC hdc) {
  auto* s = detail::state(hdc);
  return s ? s->align : GDI_ERROR;
}

int GetDeviceCaps(HDC, int index) { return index == LOGPIXELSX || index == LOGPIXELSY ? 96 : 0; }

bool GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
  auto* s = detail::state(hdc);
  if (!s || !s->font || !tm) return false;
  std::lock_guard<std::recursive_mutex> lock(detail::font_mutex());
  detail::font_metrics(s->font, tm->tmAscent, tm->tmDescent);
  tm->tmHeight = tm->tmAscent + tm->tmDescent;
  tm->tmAveCharWidth = detail::glyph(s->font, 'x').advance;
  tm->tmMaxCharWidth = detail::glyph(s->font, 'W').advance;
  return true;
}

bool GetTextExtentPoint32(HDC hdc, const char* text, int length, SIZE* size) {
  auto* s = detail::state(hdc);
  if (!s || !s->font || !text || !size) return false;
  std::lock_guard<std::recursive_mutex> lock(detail::font_mutex());
  int a, d;
  detail::font_metrics(s->font, a, d);
  // Line breaks are not honoured here: the whole text is measured as one line, and empty text
  // still gets the full line height.
  size->cx = measure(s->font, std::string(text, static_cast<size_t>(text_length(text, length))));
  size->cy = a + d;
  return true;
}

bool TextOut(HDC hdc, int x, int y, const char* text, int length) {
  auto* s = detail::state(hdc);
  if (!s || !s->font || !text) return false;
  std::string str(text, static_cast<size_t>(text_length(text, length)));
  observe(*s, false, str, RECT{x, y, x, y}, s->align);
  std::lock_guard<std::recursive_mutex> lock(detail::font_mutex());
  int ascent, descent;
  detail::font_metrics(s->font, ascent, descent);
  // The current position replaces the x and y arguments, which then have no effect on the drawing.
  if (s->align & TA_UPDATECP) {
    x = s->pos.x;
    y = s->pos.y;
  }
  int w = measure(s->font, str);
  int left = x;
  // TA_CENTER contains the TA_RIGHT bit, so the full pattern must be tested first or centred text
  // would come out right-aligned. TA_BASELINE and TA_BOTTOM below are related in the same way.
  if ((s->align & TA_CENTER) == TA_CENTER)
    left = x - w / 2;
  else if (s->align & TA_RIGHT)
    left = x - w;
  int top = y;
  if ((s->align & TA_BASELINE) == TA_BASELINE)
    top = y - ascent;
  else if (s->align & TA_BOTTOM)
    top = y - ascent - descent;
  draw_line_of_text(*s, left, top, str, surface_clip(*s));
  // The TA_RIGHT bit is set for centred text too, so only left-aligned text moves the current
  // position on.
  if ((s->align & TA_UPDATECP) && !(s->align & TA_RIGHT)) s->pos.x = x + w;
  return true;
}

// With a valid context and font there is at least one line, even for empty text. Blank lines are
// kept as empty strings, so "a\n" gives "a" and "" and DrawText's height counts both.
std::vector<std::string> layout_text_lines(HDC hdc, const std::string& text, int width, uint32_t format) {
  std::vector<std::string> lines;
  auto* s = detail::state(hdc);
  if (!s || !s->font) return lines;
  std::lock_guard<std::recursive_mutex> lock(detail::font_mutex());
  // Tabs go as well, and a single-line "a\nb" becomes "ab" with no space put in.
  auto strip_controls = [](const std::string& in) {
    std::string out;
    for (char c : in)
      if (static_cast<unsigned char>(c) >= 32) out += c;
    return out;
  };
  if (format & DT_SINGLELINE) {
    lines.push_back(strip_controls(text));
    return lines;
  }
  std::vector<std::string> paragraphs;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      // A CR LF pair counts as one break; either character alone is also one.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      paragraphs.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  paragraphs.push_back(cur);
  for (const auto& para : paragraphs) {
    std::string p = strip_controls(para);
    if (!(format & DT_WORDBREAK)) {
      lines.push_back(p);
      continue;
    }
    // Greedy wrap: words (with the spaces before them) join the line while it still fits.
    std::string line;
    size_t i = 0;
    bool any = false;
    while (i < p.size()) {
      size_t spaces = i;
      while (spaces < p.size() && p[spaces] == ' ') ++spaces;
      size_t end = spaces;
      while (end < p.size() && p[end] != ' ') ++end;
      std::string word = p.substr(spaces, end - spaces);
      std::string candidate = line + p.substr(i, spaces - i) + word;
      // The first word is accepted whatever its width, so an overlong word is not split. With
      // 10-pixel characters and width 50, "aa bb cc" becomes "aa bb" (exactly 50) and "cc".
      if (!any || measure(s->font, candidate) <= width) {
        line = candidate;
        any = true;
      } else {
        lines.push_back(line);
        // The spaces before the wrapped word are dropped, so the new line starts at its first
        // letter.
        line = word;
      }
      i = end;
    }
    lines.push_back(line);
  }
  return lines;
}

int DrawText(HDC hdc, const char* text, int length, RECT* rect, uint32_t format) {
  auto* s = detail::state(hdc);
  if (!s || !s->font || !text || !rect) return 0;
  std::string str(text, static_cast<size_t>(text_length(text, length)));
  if (!(format & DT_CALCRECT)) observe(*s, true, str, *rect, format);
  // layout_text_lines locks this mutex again on the same thread, so it has to be recursive.
  std::lock_guard<std::recursive_mutex> lock(detail::font_mutex());
  int ascent, descent;
  detail::font_metrics(s->font, ascent, descent);
  const int lineHeight = ascent + descent;
  const int width = rect->right - rect->left;
  std::vector<std::string> lines = layout_text_lines(hdc, str, width, format);
  if ((format & DT_END_ELLIPSIS) && !(format & DT_CALCRECT))
    for (auto& l : lines) l = ellipsize(s->font, l, width);
  int total = static_cast<int>(lines.size()) * lineHeight;
  // Only measures: left and top stay, right and bottom move to fit the widest line and all rows,
  // and nothing is drawn.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const auto& l : lines) widest = std::max(widest, measure(s->font, l));
    // Widened so that a rectangle at the far edge of the int range saturates instead of wrapping.
    rect->right = static_cast<int>(std::min<int64_t>(INT_MAX, int64_t{rect->left} + widest));
    rect->bottom = static_cast<int>(std::min<int64_t>(INT_MAX, int64_t{rect->top} + total));
    return total;
  }
  int y = rect->top;
  // Vertical placing applies to single-line text alone. A 20-pixel line centred in a 50-pixel
  // rectangle starts 15 down; in a 10-pixel one it starts 5 above the top and is clipped unless
  // DT_NOCLIP is set.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      y = rect->bottom - lineHeight;
  }
  RECT clip = surface_clip(*s);
  if (!(format & DT_NOCLIP)) {
    clip.left = std::max(clip.left, rect->left);
    clip.top = std::max(clip.top, rect->top);
    clip.right = std::min(clip.right, rect->right);
    clip.bottom = std::min(clip.bottom, rect->bottom);
  }
  const int y0 = y;
  for (const auto& l : lines) {
    int w = measure(s->font, l);
    int x = rect->left;
    if (format & DT_CENTER)
      x = rect->left + (width - w) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - w;
    draw_line_of_text(*s, x, y, l, clip);
    y += lineHeight;
  }
  // The vertical offset is included: the 20-pixel line placed 15 down returns 35.
  return y0 - rect->top + total;
}

bool MoveToEx(HDC hdc, int x, int y, POINT* old) {
  auto* s = detail::state(hdc);
  if (!s) return false;
  if (old) *old = s->pos;
  s->pos = POINT{x, y};
  return true;
}

// Integer error stepping with dy held negative, so one error term serves all directions. From (0,
// 0) to (4, 2) it paints (0, 0), (1, 1), (2, 1) and (3, 2). Equal start and end paint nothing.
bool LineTo(HDC hdc, int x, int y) {
  auto* s = detail::state(hdc);
  if (!s) return false;
  int x0 = s->pos.x, y0 = s->pos.y;
  int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  while (x0 != x || y0 != y) {  // the end point itself is not drawn
    detail::put_pixel(*s, x0, y0, s->pen);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  // The next LineTo starts here and paints this point, so joined segments leave no gap and paint
  // no joint twice.
  s->pos = POINT{x, y};
  return true;
}

bool FillRect(HDC hdc, const RECT* rect, COLORREF colour) {
  auto* s = detail::state(hdc);
  if (!s || !rect) return false;
  detail::fill(*s, rect->left, rect->top, rect->right, rect->bottom, colour);
  return true;
}

bool Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  auto* s = detail::state(hdc);
  if (!s) return false;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  // The brush fills the whole area first and the one-pixel border is painted over it, inside the
  // bounds: (0, 0, 10, 5) covers columns 0 to 9 and rows 0 to 4.
  detail::fill(*s, left, top, right, bottom, s->brush);
  detail::fill(*s, left, top, right, top + 1, s->pen);
  detail::fill(*s, left, bottom - 1, right, bottom, s->pen);
  detail::fill(*s, left, top, left + 1, bottom, s->pen);
  detail::fill(*s, right - 1, top, right, bottom, s->pen);
  return true;
}

// Null turns reporting off.
void set_text_observer(TextObserver observer) { g_observer.store(observer); }

}  // namespace plat::gdi
