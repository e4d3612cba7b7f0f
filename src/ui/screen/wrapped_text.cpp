#include "ui/screen/wrapped_text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

BookLink bookLinks[kBookLinkSlots] = {};
int32_t bookLinkCount = 0;

namespace {

using plat::RECT;
using plat::gdi::HDC;

constexpr int kTokenMax = 99;  // characters of one token
constexpr int32_t kLineGap = 3;

struct Layout {
  HDC hdc;
  int32_t left, top, right, bottom;  // the box; right and bottom are left + width and top + height
  int32_t x, y;
  int32_t lastHeight = 0;  // of the last measured token

  void new_line() {
    y += lastHeight + kLineGap;
    x = left;
  }
};

enum class Align { none, right, centre };

bool is_mark(const char* p, char upper) { return p[0] == '~' && (p[1] == upper || p[1] == upper + ('a' - 'A')); }
bool is_control(char c) { return c >= 1 && c <= 31; }
bool is_stop(char c) { return c == ',' || c == '.' || c == ';'; }

const char* skip_line_mark(const char* p, Layout& l) {
  if (!is_mark(p, 'L')) return p;
  if (l.x != l.left) l.new_line();
  return p + 2;
}

// "~Y<n>": the layout goes on at row n. As many digit characters are passed over as n has (at most
// four), never past the end of the text.
const char* skip_position_mark(const char* p, Layout& l) {
  if (!is_mark(p, 'Y')) return p;
  p += 2;
  const long value = std::strtol(p, nullptr, 10);
  // Far beyond any screen, and far from overflowing when row heights are added to it.
  constexpr long kFarthestRow = 1000000;
  const int32_t n = static_cast<int32_t>(std::clamp(value, -kFarthestRow, kFarthestRow));
  l.y = n;
  l.x = l.left;
  for (int digits = n >= 1000 ? 4 : n >= 100 ? 3 : n >= 10 ? 2 : 1; digits > 0 && *p; --digits) ++p;
  return p;
}

// Copies one token into `tok` (at most 99 characters) and returns where the next one starts, past
// the control characters (line breaks of the source are no spaces).
const char* collect_token(const char* p, char* tok) {
  int n = 0;
  if (p[0] == '<' || (p[0] != 0 && p[1] == '<')) {
    while (*p && n < kTokenMax) {
      const char c = *p++;
      tok[n++] = c;
      if (c == '>') break;
    }
  } else {
    while (n < kTokenMax) {
      const char c = *p;
      if (c == 0 || is_control(c)) break;
      ++p;
      // A stop glued to the next word, or the character before a mark, ends the token with a space.
      if ((is_stop(c) && *p != ' ') || (p[0] == '~' && p[1] != ' ')) {
        tok[n++] = c;
        if (n < kTokenMax) tok[n++] = ' ';
        break;
      }
      if (c == ' ') {
        const bool afterWord = n > 0 && tok[n - 1] != ' ';
        tok[n++] = ' ';
        if (afterWord || *p != ' ') break;
        continue;
      }
      tok[n++] = c == '_' ? ' ' : c;
    }
  }
  tok[n] = 0;
  while (is_control(*p)) ++p;
  return p;
}

// Copies at most size - 1 characters of [from, to).
void copy_part(char* dst, size_t size, const char* from, const char* to) {
  const size_t n = static_cast<size_t>(to - from) < size - 1 ? static_cast<size_t>(to - from) : size - 1;
  std::memcpy(dst, from, n);
  dst[n] = 0;
}

// A link token "<text,file,page>" (its second character may be the '<'): cuts the token to the text
// after its first character and records the link while there is room. Null when the token is no
// link; a link without its two commas is drawn as plain text.
BookLink* take_link(char* tok, const char** shown) {
  if (tok[0] != '<' && (tok[0] == 0 || tok[1] != '<')) return nullptr;
  char* close = std::strchr(tok, '>');
  if (!close) return nullptr;
  char* body = tok + 1;
  char* firstComma = std::strchr(body, ',');
  char* secondComma = firstComma ? std::strchr(firstComma + 1, ',') : nullptr;
  if (!secondComma || secondComma > close) return nullptr;
  BookLink* link = nullptr;
  if (bookLinkCount < kBookLinkSlots) {
    link = &bookLinks[bookLinkCount++];
    copy_part(link->file, sizeof link->file, firstComma + 1, secondComma);
    copy_part(link->page, sizeof link->page, secondComma + 1, close);
    std::memset(link->area, 0, sizeof link->area);  // until it is drawn
  }
  *firstComma = 0;
  *shown = body;
  return link;
}

void measure(Layout& l, const char* text, RECT& r) {
  l.lastHeight = plat::gdi::DrawText(l.hdc, text, -1, &r, plat::gdi::DT_CALCRECT | plat::gdi::DT_SINGLELINE);
}

// Lays out and draws one token; false when it fits on no remaining line.
bool draw_token(Layout& l, char* tok) {
  const char* shown = tok;
  bool isLink = false;
  BookLink* link = nullptr;
  Align align = Align::none;
  if (tok[0] == '<' || (tok[0] != 0 && tok[1] == '<')) {
    link = take_link(tok, &shown);
    isLink = shown != tok;
  }
  if (!isLink && is_mark(tok, 'R')) {
    align = Align::right;
    shown = tok + 2;
  } else if (!isLink && is_mark(tok, 'Z')) {
    align = Align::centre;
    shown = tok + 2;
    if (l.x != l.left) l.new_line();
  }
  RECT r{l.x, l.y, l.right, l.bottom};
  measure(l, shown, r);
  if (align == Align::right) {
    const int32_t shift = l.right - r.right;
    r.left += shift;
    r.right += shift;
  } else if (align == Align::centre) {
    r.left = l.left + (l.right - l.left - (r.right - r.left)) / 2;
    r.right = l.right;
  }
  const int32_t room = l.bottom - l.y;
  if (!(l.lastHeight < room && (r.right <= l.right || l.x == l.left))) {
    if (!(l.lastHeight < room - l.lastHeight - kLineGap)) return false;
    l.new_line();
    r = RECT{l.x, l.y, l.right, l.bottom};
    measure(l, shown, r);
    if (align == Align::right) align = Align::none;
  }
  const plat::gdi::COLORREF before = isLink ? plat::gdi::SetTextColor(l.hdc, kBookLinkColour) : 0;
  plat::gdi::DrawText(l.hdc, shown, -1, &r, plat::gdi::DT_SINGLELINE);
  if (isLink) plat::gdi::SetTextColor(l.hdc, before);
  if (link) {
    link->area[0] = r.left;
    link->area[1] = r.top;
    link->area[2] = r.right;
    link->area[3] = r.bottom;
  }
  if (align == Align::centre) {
    l.new_line();
  } else {
    l.x = r.right;
    if (l.x >= l.right) l.new_line();
  }
  return true;
}

}  // namespace

void draw_wrapped_text(const char* text, HDC hdc, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!text || !hdc) return;
  Layout l{hdc, left, top, left + width, top + height, left, top};
  char tok[kTokenMax + 1];
  const char* p = text;
  while (*p) {
    p = skip_line_mark(p, l);
    p = skip_position_mark(p, l);
    p = skip_line_mark(p, l);
    if (!*p) break;
    p = collect_token(p, tok);
    if (!draw_token(l, tok)) return;
  }
}

void reset_book_links() {
  std::memset(bookLinks, 0, sizeof bookLinks);
  bookLinkCount = 0;
}
