/*
 * Rebuilds the font table for a surface: the old fonts go first, then the vertical resolution of
 * the surface's device context sizes each row of five. The game font file is added once and stays
 * added across rebuilds until remove_game_font.
 */
#include "display/display_fonts.h"

#include <cstring>
#include <string>

#include "data/data_location.h"
#include "platform/gdi/gdi.h"

plat::gdi::HFONT fonts[kFontCount];

namespace {

constexpr int kPoints[5] = {8, 12, 16, 20, 10};
constexpr int kFontWeight = 500;

std::string addedFontPath;  // the game font file while it is added

plat::gdi::HFONT make_font(const char* face, int points, int dpi) {
  // A negative height asks GDI for the character height instead of the cell height: 12 points at
  // 96 dpi give -16.
  const int height = -plat::gdi::MulDiv(points, dpi, 72);
  return plat::gdi::CreateFont(height, 0, 0, 0, kFontWeight, 0, 0, 0, 0, 0, 0, 0, 0, face);
}

void create_row(int first, const char* face, int dpi) {
  for (int i = 0; i < 5; ++i) fonts[first + i] = make_font(face, kPoints[i], dpi);
}

bool add_game_font() {
  char path[256] = {};
  // The zeroed buffer and the size less one keep the path terminated.
  std::strncpy(path, kGameFontFile, sizeof path - 1);
  if (!locate_data_file(path)) return false;
  if (plat::gdi::AddFontResource(path) <= 0) return false;
  addedFontPath = path;
  return true;
}

}  // namespace

void delete_display_fonts() {
  for (plat::gdi::HFONT& f : fonts) {
    if (f) plat::gdi::DeleteObject(f);
    f = nullptr;
  }
}

void create_display_fonts(plat::dd::Surface* surface) {
  delete_display_fonts();
  plat::gdi::HDC hdc = plat::gdi::get_surface_dc(surface);
  if (!hdc) return;
  const int dpi = plat::gdi::GetDeviceCaps(hdc, plat::gdi::LOGPIXELSY);
  create_row(0, "Arial", dpi);
  if (addedFontPath.empty()) add_game_font();
  if (!addedFontPath.empty()) create_row(5, kGameFontFace, dpi);
  // Unlike fonts 5-9, this row is made even when the file was not added.
  create_row(10, kGameFontFace, dpi);
  plat::gdi::release_dc(hdc);
}

void remove_game_font() {
  if (addedFontPath.empty()) return;
  plat::gdi::RemoveFontResource(addedFontPath);
  addedFontPath.clear();
}
