// Book pages: the marked-up text of a page (marks, tokens and links) laid out into a small surface,
// and the links it recorded read back.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"
#include "ui/screen/wrapped_text.h"

namespace {

plat::dd::Surface* page_surface() {
  plat::dd::SurfaceDesc desc;
  desc.width = 320;
  desc.height = 240;
  desc.format = plat::dd::Format::Rgb565;
  plat::dd::Surface* surface = nullptr;
  return plat::dd::create_surface(desc, &surface) == plat::dd::DD_OK ? surface : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  static plat::dd::Surface* surface = page_surface();
  static plat::gdi::HFONT font = plat::gdi::create_font("Arial", -16);
  if (!surface || !font) return 0;
  // A page is text up to its terminating zero.
  const std::string text(reinterpret_cast<const char*>(data), size);
  plat::gdi::HDC dc = plat::gdi::get_surface_dc(surface);
  if (!dc) return 0;
  plat::gdi::SelectObject(dc, font);
  reset_book_links();
  draw_wrapped_text(text.c_str(), dc, 10, 10, 300, 220);
  for (int i = 0; i < bookLinkCount; ++i) {
    fuzz::touch(bookLinks[i].file, std::strlen(bookLinks[i].file) + 1);
    fuzz::touch(bookLinks[i].page, std::strlen(bookLinks[i].page) + 1);
  }
  plat::gdi::release_dc(dc);
  return 0;
}
