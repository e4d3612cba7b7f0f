/*
 * Turns a GDI font into a sheet of glyph cells in one texture and draws strings from it as
 * textured quads. Build fills the sheet and records texture coordinates, which the text methods
 * find through font_cell and scale to screen pixels. Colour, blend mode and scale must be set
 * after Build, which clears them; at zero scale the quads have no size. The fonts share
 * glyphVertices, rewritten for each quad, so drawing belongs on one thread at a time.
 */
#include "gfx3d/texture_font.h"

#include <algorithm>
#include <cstring>

#include "gfx3d/effect_draw.h"
#include "gfx3d/texture.h"

using namespace plat::d3d;

const char fontCharset[kFontCells + 1] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890-+*0,.;:_#<>!?)(/&%$\247\" "
    "\326\304\334\366\344\374\337";
static_assert(sizeof(fontCharset) == kFontCells + 1);

CTextureFont textFonts[kTextFonts];

namespace {

// The four screen vertices every font draws with (z −25, rhw 1, specular 0).
D3DTLVERTEX glyphVertices[4] = {
    {0, 0, -25, 1, 0, 0, 0, 0}, {0, 0, -25, 1, 0, 0, 0, 0}, {0, 0, -25, 1, 0, 0, 0, 0}, {0, 0, -25, 1, 0, 0, 0, 0}};

bool is_separator(char c) { return c == ' ' || c == ',' || c == '.' || c == ':' || c == ';'; }

// Copies rows × width work pixels from the work surface's top-left corner into the texture at
// (left, top): white texels whose alpha nibble is bits 1 to 4 of the pixel's blue.
void copy_glyph_cell(plat::dd::Surface* work, const TextureLock& tex, int left, int top, int width, int rows) {
  // The copy works on raw memory, so the cell is first cut to what both surfaces hold.
  const int cols = std::min({width, work->width(), tex.width - left});
  rows = std::min({rows, work->height(), tex.height - top});
  for (int row = 0; row < rows; ++row) {
    const uint8_t* src = work->pixels() + row * work->pitch();
    uint8_t* dst = tex.pixels + (top + row) * tex.pitch + left * 2;
    for (int col = 0; col < cols; ++col) {
      uint16_t p;
      std::memcpy(&p, src + col * 2, 2);
      // Multiplying by 2048 shifts left by 11, and the cast drops what passes bit 15. A blue of 16
      // gives 0x8FFF, half alpha; a black pixel gives 0x0FFF, white but fully transparent.
      const auto texel = static_cast<uint16_t>((p * 2048) | 0xFFF);
      std::memcpy(dst + col * 2, &texel, 2);
    }
  }
}

}  // namespace

namespace {

// The cell of every byte, built on first use and looked up once per character instead of searching
// the set.
struct CellTable {
  uint8_t cell[256] = {};
  CellTable() {
    bool seen[256] = {};
    for (int i = 0; i < kFontCells; ++i) {
      const auto c = static_cast<unsigned char>(fontCharset[i]);
      // The first place wins: "0" stands at cells 61 and 65, and the later one is never looked up.
      if (seen[c]) continue;
      seen[c] = true;
      cell[c] = static_cast<uint8_t>(i);
    }
  }
};

}  // namespace

int font_cell(char c) {
  static const CellTable kCells;
  // The cast keeps codes above 127 from becoming negative indices where char is signed.
  return kCells.cell[static_cast<unsigned char>(c)];
}

void reset_text_fonts() {
  for (CTextureFont& f : textFonts) f = CTextureFont{};
}

void CTextureFont::Build(CTexture* glyphs, plat::gdi::HFONT font, plat::dd::Surface* work, Device* drawDevice) {
  *this = CTextureFont{};
  Texture* tex = glyphs ? glyphs->GetTexture() : nullptr;
  TextureLock lock;
  if (!tex || tex->Lock(&lock) != D3D_OK) return;
  std::memset(lock.pixels, 0, static_cast<size_t>(lock.pitch) * static_cast<size_t>(lock.height));
  // Set only after the lock succeeded, since BeginText takes a null here as a font that cannot
  // draw.
  glyphTexture = glyphs;
  device = drawDevice;
  namespace gdi = plat::gdi;
  gdi::HDC dc = gdi::get_surface_dc(work);
  if (dc) {
    gdi::SelectObject(dc, font);
    gdi::SetTextColor(dc, 0xFFFFFF);
    gdi::SetBkColor(dc, 0);
    // Each glyph is drawn at the same corner of the work surface, so its background must be
    // painted to cover the one before.
    gdi::SetBkMode(dc, gdi::OPAQUE);
    const auto texW = static_cast<float>(lock.width), texH = static_cast<float>(lock.height);
    int x = 0, y = 0, lineH = 0;
    for (int c = 0; c < kFontCells; ++c) {
      plat::RECT rect{0, 0, 100, 100};
      // DT_CALCRECT only measures, leaving the width in rect.right; the second call does the
      // drawing.
      int h = gdi::DrawText(dc, &fontCharset[c], 1, &rect, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
      const int w = rect.right;
      if (c == 0) {
        lineH = h;
        lineHeight = static_cast<float>(h) / texH;
      }
      gdi::DrawText(dc, &fontCharset[c], 1, &rect, gdi::DT_SINGLELINE);
      h = std::min(h, lineH);
      // Cells are packed left to right. In a texture 256 wide, a glyph 12 wide at x 250 would end
      // at 262, so it moves to x 0 one line down.
      if (x + w > lock.width) {
        x = 0;
        y += lineH;
      }
      // Characters that no longer fit keep zero coordinates and so advance by only a fifth of the
      // "A" width.
      if (y + lineH > lock.height) break;
      // Shorter glyphs sit low in their line, and its last row is left clear. With y 16, lineH 16
      // and h 14, top is 18 and bottom 31, so rows 18 to 30 are copied.
      const int left = x, top = y + (lineH - h), right = x + w, bottom = y + lineH - 1;
      copy_glyph_cell(work, lock, left, top, w, bottom - top);
      cellU0[c] = static_cast<float>(left) / texW;
      cellV0[c] = static_cast<float>(top) / texH;
      cellU1[c] = static_cast<float>(right) / texW;
      cellV1[c] = static_cast<float>(bottom) / texH;
      x += w;
    }
    gdi::release_dc(dc);
  }
  tex->Unlock();
}

float CTextureFont::Advance(int cell) const {
  // The coordinates are fractions of the texture, so scaleX is the width the whole texture would
  // have on screen. At 256 texels and scaleX 256, a cell 10 wide with an "A" 15 wide advances 10 +
  // 3 = 13.
  return ((cellU1[cell] - cellU0[cell]) + (cellU1[0] - cellU0[0]) / 5) * scaleX;
}

bool CTextureFont::BeginText() {
  Texture* tex = glyphTexture ? glyphTexture->GetTexture() : nullptr;
  if (!device || !tex) return false;
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  device->SetTexture(0, nullptr);
  // Mode 0 also starts from the alpha states; DrawGlyph switches them off for its box.
  set_effect_states(device, blendMode == kBlendAdditive ? kBlendAdditive : kBlendAlpha);
  device->SetTexture(0, tex);
  return true;
}

void CTextureFont::DrawGlyph(float x, float y, float advance, float height, int cell) {
  // Corners run top left, top right, bottom left, bottom right, as the triangle strip needs. The
  // quad spans the full advance, so the glyph is stretched over the extra spacing.
  const float xs[4] = {x, x + advance, x, x + advance};
  const float ys[4] = {y, y, y + height, y + height};
  const float us[4] = {cellU0[cell], cellU1[cell], cellU0[cell], cellU1[cell]};
  const float vs[4] = {cellV0[cell], cellV0[cell], cellV1[cell], cellV1[cell]};
  for (int i = 0; i < 4; ++i) {
    glyphVertices[i].sx = xs[i];
    glyphVertices[i].sy = ys[i];
    glyphVertices[i].tu = us[i];
    glyphVertices[i].tv = vs[i];
  }
  // The box is drawn with blending and colour key off, then both are put back for the glyph on
  // top. BeginText sets states once per string, so they must be restored here for each character.
  if (blendMode == 0) {
    for (D3DTLVERTEX& v : glyphVertices) v.color = backColour;
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
    device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 0);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, glyphVertices, 4, kEffectDrawFlags);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  }
  for (D3DTLVERTEX& v : glyphVertices) v.color = colour;
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, glyphVertices, 4, kEffectDrawFlags);
}

void CTextureFont::DrawText(int32_t x, int32_t y, const char* text) {
  if (!text || !BeginText()) return;
  const float line = lineHeight * scaleY;
  float px = static_cast<float>(x), py = static_cast<float>(y);
  for (const char* c = text; *c; ++c) {
    if (static_cast<unsigned char>(*c) < 32) {
      px = static_cast<float>(x);
      py = static_cast<float>(static_cast<int32_t>(py + line));
      continue;
    }
    const int cell = font_cell(*c);
    const float advance = Advance(cell);
    DrawGlyph(px, py, advance, line, cell);
    // The pen is cut to whole pixels after each glyph: from 10, an advance of 13.6 leads to 23.
    px = static_cast<float>(static_cast<int32_t>(px + advance));
  }
}

void CTextureFont::DrawOutlined(int32_t x, int32_t y, const char* text, uint32_t textColour, uint32_t outlineColour) {
  // The outline goes first so that the last pass lies on top of it.
  SetColour(outlineColour);
  DrawText(x - 1, y, text);
  DrawText(x + 1, y, text);
  DrawText(x, y - 1, text);
  DrawText(x, y + 1, text);
  SetColour(textColour);
  DrawText(x, y, text);
}

void CTextureFont::DrawWrapped(int32_t x, int32_t right, int32_t y, int32_t lineStep, const char* text) {
  if (!text || !BeginText()) return;
  const float line = lineHeight * scaleY;
  float px = static_cast<float>(x), py = static_cast<float>(y);
  for (const char* c = text; *c; ++c) {
    if (static_cast<unsigned char>(*c) < 32) continue;
    const int cell = font_cell(*c);
    const float advance = Advance(cell);
    DrawGlyph(px, py, advance, line, cell);
    px = static_cast<float>(static_cast<int32_t>(px + advance));
    // Breaks are considered only behind a separator, so a word wider than the line runs past the
    // right edge.
    if (!is_separator(*c)) continue;
    // Counting starts at the separator just drawn and stops before the next one: for " two three"
    // n is 4.
    int32_t n = 1;
    while (c[n] && !is_separator(c[n])) ++n;
    if (px + static_cast<float>(TextWidth(c, n)) > static_cast<float>(right)) {
      px = static_cast<float>(x);
      py += static_cast<float>(lineStep);
    }
  }
}

// Cuts to whole pixels after each character as the drawers do, so three advances of 13.6 give 39,
// not 40. It does not stop at a terminating zero, so count must stay within the string.
int32_t CTextureFont::TextWidth(const char* text, int32_t count) const {
  float w = 0;
  for (int32_t i = 0; text && i < count; ++i)
    w = static_cast<float>(static_cast<int32_t>(w + Advance(font_cell(text[i]))));
  return static_cast<int32_t>(w);
}
