// Book files: a book opened by the viewer with the page text read into a scratch buffer, its pages
// turned forward, back, by number and by title as the second part's bytes say, and each page drawn
// (the text pass, whose links are read back).
#include <cstring>
#include <string>

#include "display/cdisplay.h"
#include "fuzz_support.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"
#include "ui/menu/book_viewer.h"
#include "ui/screen/wrapped_text.h"

namespace {

uint8_t textScratch[1 << 16];

plat::dd::Surface* page_surface() {
  plat::dd::SurfaceDesc desc;
  desc.width = 640;
  desc.height = 480;
  desc.format = plat::dd::Format::Rgb565;
  plat::dd::Surface* surface = nullptr;
  return plat::dd::create_surface(desc, &surface) == plat::dd::DD_OK ? surface : nullptr;
}

void draw_page(plat::dd::Surface* surface) {
  plat::gdi::HDC dc = plat::gdi::get_surface_dc(surface);
  if (!dc) return;
  bookViewer.Draw(dc);
  for (int i = 0; i < bookLinkCount; ++i) {
    fuzz::touch(bookLinks[i].file, std::strlen(bookLinks[i].file) + 1);
    fuzz::touch(bookLinks[i].page, std::strlen(bookLinks[i].page) + 1);
  }
  plat::gdi::release_dc(dc);
  fuzz::touch(bookViewer.page.pageName, std::strlen(bookViewer.page.pageName) + 1);
  fuzz::touch(bookViewer.page.pageTitle, std::strlen(bookViewer.page.pageTitle) + 1);
  if (const char* text = bookViewer.PageText()) fuzz::touch(text, std::strlen(text) + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  static plat::dd::Surface* surface = page_surface();
  if (!surface) return 0;
  // The ground cache that the viewer reads page texts into, small enough to be filled.
  groundCache = textScratch;
  offscreenHalfBytes = sizeof textScratch;
  const std::vector<fuzz::Bytes> p = fuzz::split(data, size, 2);
  fuzz::InScratch inScratch;
  fuzz::write_scratch("buch.txt", p[0]);
  reset_book_viewer();
  bookViewer.Open("buch.txt");
  draw_page(surface);
  for (uint8_t op : p[1]) {
    switch (op % 4) {
      case 0: bookViewer.PageForward(); break;
      case 1: bookViewer.PageBack(); break;
      case 2: bookViewer.BuildPage(op / 4 - 8); break;
      default: bookViewer.BuildNamedPage(bookViewer.page.pageTitle[0] && op & 4 ? bookViewer.page.pageTitle : "1 Zwei");
    }
    draw_page(surface);
  }
  reset_book_viewer();
  groundCache = nullptr;
  offscreenHalfBytes = 0;
  return 0;
}
