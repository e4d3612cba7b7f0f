// The marked-up text of a book page laid out in a box with word wrap, alignment marks and links.
// Marks at a token's start: "~L" a new line, "~Y<n>" go to row y = n at the left, "~R" the token
// flush right, "~Z" the token centred on a line of its own. A '_' is a space that does not break.
// A token "<text,file,page>" is a link: "text" is drawn in the link colour and, while there is room,
// recorded with where it was drawn, so the book viewer can follow a click on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi.h"

constexpr int kBookLinkSlots = 20;
constexpr int kBookLinkFileSize = 100;
constexpr int kBookLinkPageSize = 52;
constexpr plat::gdi::COLORREF kBookLinkColour = plat::gdi::RGB(100, 100, 255);

struct BookLink {
  char file[kBookLinkFileSize];  // the book file the link opens
  char page[kBookLinkPageSize];  // the page of that book
  int32_t area[4];               // left, top, right, bottom of the drawn link text
};
static_assert(sizeof(BookLink) == 168);
static_assert(offsetof(BookLink, page) == 100);
static_assert(offsetof(BookLink, area) == 152);

extern BookLink bookLinks[kBookLinkSlots];
extern int32_t bookLinkCount;  // the book viewer sets it to 0 before it draws a page

// Lays the text out in (left, top)-(left + width, top + height) with the context's current font and
// colour. A token that fits on no remaining line ends the layout; the rest is not drawn.
void draw_wrapped_text(const char* text, plat::gdi::HDC hdc, int32_t left, int32_t top, int32_t width, int32_t height);

// The link table emptied.
void reset_book_links();
