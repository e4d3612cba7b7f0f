// The book page drawn in the menu's two passes: pictures, then the name and the text.
#include <cstring>

#include "display/display_fonts.h"
#include "ui/menu/book_viewer.h"
#include "ui/menu/menu_pictures.h"
#include "ui/screen/wrapped_text.h"

namespace {

constexpr int kNameFont = 13, kTextFont = 12, kRestFont = 0;
constexpr int32_t kNameOffsetX = 143, kNameOffsetY = 103;

}  // namespace

void CBookViewer::Draw(plat::gdi::HDC dc) {
  if (!isOpen) return;
  if (!dc) {
    // Links are dropped in the picture pass, so the text pass after it fills the list from zero.
    bookLinkCount = 0;
    for (int i = 0; i < page.layoutCount && i < kBookLayoutPictures; ++i)
      draw_menu_picture(menu_entry(page.layoutPictures[i]), page.layoutX[i], page.layoutY[i]);
    draw_menu_picture(menu_entry(page.pagePicture), page.pictureX, page.pictureY);
    // A name starting with B gives entry 195; a character without an initial gives 0 and no
    // picture.
    if (const int32_t initial = book_initial(static_cast<uint8_t>(page.pageName[0])))
      draw_menu_picture(menu_entry(initial), page.nameX, page.nameY);
    return;
  }
  plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
  plat::gdi::SetTextColor(dc, 0);
  plat::gdi::SelectObject(dc, fonts[kNameFont]);
  // An empty name must be skipped, since the text starts one character in, after the initial drawn
  // as a picture.
  if (page.pageName[0]) {
    const char* rest = page.pageName + 1;
    plat::gdi::TextOut(dc, page.nameX + kNameOffsetX, page.nameY + kNameOffsetY, rest,
                       static_cast<int>(std::strlen(rest)));
  }
  plat::gdi::SelectObject(dc, fonts[kTextFont]);
  if (const char* text = PageText())
    draw_wrapped_text(text, dc, page.textLeft, page.textTop, page.textRight - page.textLeft,
                      page.textBottom - page.textTop);
  // Leaves the context on font 0 instead of the book's text font.
  plat::gdi::SelectObject(dc, fonts[kRestFont]);
}
