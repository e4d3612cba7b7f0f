/*
 * Serves fonts from TrueType and OpenType files through FreeType and keeps the rasterized
 * characters with each font. Creating a font scans the system folder list once, chooses a loaded
 * face by family and weight, and derives the pixel em, ascent and descent; glyph() fills in a
 * character at its first use. Fonts only borrow their FaceFile, so a face has to outlive the fonts
 * built on it. The library, the file list and the set of live fonts are shared under one recursive
 * lock, which font_alive, font_metrics and font_weight_face do not take themselves.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/reset.h"
#include "platform/sys/paths.h"

#ifndef GH2_FONT_DIRS
#define GH2_FONT_DIRS "/usr/share/fonts/truetype/liberation2"
#endif

namespace plat::gdi {

struct FaceFile {
  std::string path;
  std::string family;
  bool bold = false;
  bool italic = false;
  bool added = false;  // by AddFontResource
  FT_Face face = nullptr;
};

struct Font {
  std::string face;  // as asked for
  int height = 0;
  int weight = FW_NORMAL;
  // Borrowed from g_files. RemoveFontResource refuses to drop a file while a live font points at
  // it.
  FaceFile* file = nullptr;
  int em = 16;  // pixels
  int ascent = 0, descent = 0;
  detail::Glyph glyphs[256];
  detail::Glyph sharpGlyphs[256];  // for text drawn without smoothing
};

namespace {

FT_Library g_ft = nullptr;
// Held through unique_ptr so that a FaceFile keeps its address while the vector grows.
std::vector<std::unique_ptr<FaceFile>> g_files;
bool g_scanned = false;
// The live handles. Looking an address up here tells whether it may be dereferenced.
std::set<Font*> g_fonts;

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ft_ready() {
  if (!g_ft && FT_Init_FreeType(&g_ft) != 0) g_ft = nullptr;
  return g_ft != nullptr;
}

int load_file(const std::string& path, bool added) {
  if (!ft_ready()) return 0;
  FT_Face face = nullptr;
  // Index 0 opens the file's first face only, so the result is 0 or 1.
  if (FT_New_Face(g_ft, path.c_str(), 0, &face) != 0) return 0;
  auto f = std::make_unique<FaceFile>();
  f->path = path;
  f->family = face->family_name ? face->family_name : "";
  f->bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  f->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  f->added = added;
  f->face = face;
  g_files.push_back(std::move(f));
  return 1;
}

void scan_system_fonts() {
  if (g_scanned) return;
  // Set before the work, so a scan that finds nothing is not repeated until reset_gdi_state clears
  // it.
  g_scanned = true;
  std::stringstream dirs(GH2_FONT_DIRS);
  std::string dir;
  std::vector<std::string> found;
  while (std::getline(dirs, dir, ':')) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
      std::string ext = lower(it->path().extension().string());
      if (ext == ".ttf" || ext == ".otf") found.push_back(it->path().string());
    }
    if (!found.empty()) break;  // the first folder that has fonts serves
  }
  // Directory order is unspecified. find_file keeps the first of equal scores and may fall back to
  // the front entry, so sorting makes its choice repeatable.
  std::sort(found.begin(), found.end());
  for (const auto& p : found) load_file(p, false);
}

// Faces the game names that the system serves with metric-compatible ones.
std::string alias_of(const std::string& face) {
  std::string l = lower(face);
  if (l == "arial") return "liberation sans";
  if (l == "times new roman") return "liberation serif";
  if (l == "courier new") return "liberation mono";
  return l;
}

// An added file (4) outweighs a matching weight (2) and upright style (1) together: with bold
// wanted, a system bold upright face scores 3 and loses to an added regular italic at 4. The
// second pass runs only when no family matched. Null comes back only when no file is loaded.
FaceFile* find_file(const std::string& face, bool bold) {
  FaceFile* best = nullptr;
  int bestScore = -1;
  std::string want = alias_of(face);
  for (int pass = 0; pass < 2 && !best; ++pass) {
    for (auto& f : g_files) {
      if (lower(f->family) != want) continue;
      int score = (f->bold == bold ? 2 : 0) + (f->italic ? 0 : 1) + (f->added ? 4 : 0);
      if (score > bestScore) {
        best = f.get();
        bestScore = score;
      }
    }
    want = "liberation sans";  // the font mapper's fallback
  }
  if (!best && !g_files.empty()) best = g_files.front().get();
  return best;
}

}  // namespace

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  return static_cast<int>(std::llround(static_cast<double>(a) * b / c));
}

// 10 points give 10 * 96 / 72 = 13.33, rounded to 13 and returned as -13, which create_font takes
// as the em size.
int font_height_for_points(int points) { return -MulDiv(points, 96, 72); }

int AddFontResource(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(detail::font_mutex());
  scan_system_fonts();
  std::string host = host_path(path).string();
  // A file already listed is not opened twice. One found by the system scan keeps added false, so
  // RemoveFontResource will not remove it.
  for (auto& f : g_files)
    if (f->path == host) return 1;
  return load_file(host, true);
}

bool RemoveFontResource(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(detail::font_mutex());
  std::string host = host_path(path).string();
  for (auto it = g_files.begin(); it != g_files.end(); ++it) {
    if ((*it)->path != host || !(*it)->added) continue;
    for (Font* font : g_fonts)
      if (font->file == it->get()) return false;  // still in use by a font
    // FaceFile has no destructor that releases the face, so this must come before the erase.
    FT_Done_Face((*it)->face);
    g_files.erase(it);
    return true;
  }
  return false;
}

HFONT CreateFont(int height, int, int, int, int weight, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                 uint32_t, uint32_t, const char* face) {
  // Only height, weight and face name have an effect; the other arguments are ignored.
  return create_font(face ? face : "", height, weight);
}

HFONT create_font(const std::string& face, int height, int weight) {
  std::lock_guard<std::recursive_mutex> lock(detail::font_mutex());
  scan_system_fonts();
  // FW_MEDIUM (500) still asks for a regular face, FW_BOLD (700) for a bold one.
  FaceFile* file = find_file(face, weight >= 600);
  if (!file) return nullptr;
  auto* f = new Font();
  f->face = face;
  f->height = height;
  f->weight = weight;
  f->file = file;
  FT_Face ft = file->face;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  int upem = ft->units_per_EM > 0 ? ft->units_per_EM : 2048;
  // The Windows metrics are used when present and nonzero, else the face's own. FreeType's
  // descender is normally negative, below the baseline, hence the sign change.
  int asc = os2 && os2->usWinAscent ? os2->usWinAscent : ft->ascender;
  int desc = os2 && os2->usWinDescent ? os2->usWinDescent : -ft->descender;
  // A positive height covers ascent plus descent. With upem 2048, asc 1854 and desc 434, height 16
  // gives 16 * 2048 / 2288 = 14.3, so em 14; ascent then rounds to 13 and descent to 3.
  if (height < 0)
    f->em = -height;
  else if (height > 0)
    f->em = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * upem / (asc + desc))));
  else
    f->em = 16;
  f->ascent = static_cast<int>(std::lround(static_cast<double>(asc) * f->em / upem));
  f->descent = static_cast<int>(std::lround(static_cast<double>(desc) * f->em / upem));
  g_fonts.insert(f);
  return f;
}

bool DeleteObject(HFONT font) {
  std::lock_guard<std::recursive_mutex> lock(detail::font_mutex());
  // Erasing by address never reads the font, so a null or already deleted handle just returns
  // false.
  if (!g_fonts.erase(font)) return false;
  delete font;
  return true;
}

std::string font_face_name(HFONT font) {
  std::lock_guard<std::recursive_mutex> lock(detail::font_mutex());
  return g_fonts.count(font) ? font->face : std::string();
}

std::string font_file_family(HFONT font) {
  std::lock_guard<std::recursive_mutex> lock(detail::font_mutex());
  return g_fonts.count(font) ? font->file->family : std::string();
}

namespace detail {

std::recursive_mutex& font_mutex() {
  // Built at first use, so it does not depend on the order of static initialization. Being
  // recursive, it lets a thread that holds it call glyph().
  static std::recursive_mutex m;
  return m;
}

bool font_alive(Font* f) { return f && g_fonts.count(f) != 0; }

// Code page 1252's characters 0x80..0x9F in Unicode.
uint32_t unicode_of(uint8_t ch) {
  static const uint16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  // Bytes outside this range equal their Unicode values. Entries of 0 have no character, and
  // glyph() leaves those empty: 0x80 gives 0x20AC, 0x81 gives 0.
  if (ch >= 0x80 && ch < 0xA0) return high[ch - 0x80];
  return ch;
}

// Text drawn without smoothing takes the same outline through FreeType's monochrome rasterizer,
// which keeps strokes thinner than a pixel: cutting the smoothed glyph at half coverage lost them,
// such as an umlaut's dots in a small face. Shape and advance stay those of the smoothed glyph.
const Glyph& glyph(Font* f, uint8_t ch, bool sharp) {
  std::lock_guard<std::recursive_mutex> lock(font_mutex());
  Glyph& g = sharp ? f->sharpGlyphs[ch] : f->glyphs[ch];
  if (g.loaded) return g;
  // Marked before the work, so a character that fails is not tried again and stays a glyph without
  // coverage.
  g.loaded = true;
  FT_Face face = f->file->face;
  uint32_t cp = unicode_of(ch);
  // Set for each new glyph because fonts of different em sizes can share one face.
  if (cp < 32 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(f->em)) != 0) return g;
  if (FT_Load_Char(face, cp, FT_LOAD_TARGET_NORMAL) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  if (FT_Render_Glyph(slot, sharp ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return g;
  // The advance is in 1/64 pixel; adding 32 rounds to the nearest: 680 becomes 712 >> 6 = 11.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != (sharp ? FT_PIXEL_MODE_MONO : FT_PIXEL_MODE_GRAY)) return g;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  // Copied out because the face's next load overwrites the slot.
  g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
  for (int y = 0; y < g.rows; ++y) {
    // Rows are stepped by pitch, which can differ from the width through packing or padding.
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    // Monochrome rows hold eight pixels a byte, leftmost in the top bit: x = 10 reads byte 1,
    // shifted right by 5. Set bits become 255, so both modes share one coverage format.
    for (int x = 0; x < g.width; ++x)
      g.coverage[static_cast<size_t>(y) * g.width + x] =
          sharp ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
  }
  return g;
}

void font_metrics(Font* f, int& ascent, int& descent) {
  ascent = f->ascent;
  descent = f->descent;
}

std::string font_weight_face(Font* f, int& height, int& weight) {
  height = f->height;
  weight = f->weight;
  return f->face;
}

}  // namespace detail
}  // namespace plat::gdi

namespace plat {

void reset_gdi_state() {
  using namespace gdi;
  std::lock_guard<std::recursive_mutex> lock(gdi::detail::font_mutex());
  // Fonts go first because they point into g_files. Faces are closed before the library, since
  // FT_Done_FreeType destroys the faces it still owns and closing them afterwards would touch
  // freed memory.
  for (Font* f : g_fonts) delete f;
  g_fonts.clear();
  for (auto& f : g_files) FT_Done_Face(f->face);
  g_files.clear();
  g_scanned = false;
  if (g_ft) FT_Done_FreeType(g_ft);
  g_ft = nullptr;
}

}  // namespace plat
