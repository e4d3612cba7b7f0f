// Text drawn inside a Direct3D pass as textured quads. Build renders the 92 characters of
// fontCharset once with a GDI font, white on black, into the work surface and copies each into a
// cell of the glyph texture (ARGB4444: white texels whose alpha is the blue of the rendered pixel).
// DrawText draws one quad a character, in the font's colour, blend mode (0 opaque box of the back
// colour under an alpha-blended glyph, 1 alpha-blended, 2 additive) and scale (screen pixels per
// texture width and height). A character outside the set draws the "A" cell; a control character
// starts a new line. The drawers leave texture stage 0 in effectDrawState.
// A font whose Build stopped before it had a glyph texture draws nothing.
#pragma once

#include <cstdint>

#include "platform/d3d/device.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"

class CTexture;

constexpr int kFontCells = 92;
// The characters of a font in cell order (code page 1252); "0" is found first at cell 61.
extern const char fontCharset[kFontCells + 1];
// The cell of a character: its first place in fontCharset, 0 when it is not there.
int font_cell(char c);

class CTextureFont {
 public:
  void Build(CTexture* glyphs, plat::gdi::HFONT font, plat::dd::Surface* work, plat::d3d::Device* drawDevice);
  void DrawText(int32_t x, int32_t y, const char* text);
  // The text in outline colour one pixel left, right, up and down, then in colour on top; the
  // font's colour is colour afterwards.
  void DrawOutlined(int32_t x, int32_t y, const char* text, uint32_t textColour, uint32_t outlineColour);
  // Word wrap: after a space, ",", ".", ":" or ";" the text goes on a new line (x, y + lineStep)
  // when the next word with its separator would pass the right edge. Control characters are
  // skipped.
  void DrawWrapped(int32_t x, int32_t right, int32_t y, int32_t lineStep, const char* text);
  // The advance of the first count characters (each read whatever it is).
  int32_t TextWidth(const char* text, int32_t count) const;
  void SetColour(uint32_t argb) { colour = argb; }
  void SetBackColour(uint32_t argb) { backColour = argb; }
  void SetBlendMode(int32_t mode) { blendMode = mode; }
  void SetScale(float x, float y) {
    scaleX = x;
    scaleY = y;
  }

  float cellU0[128] = {};
  float cellV0[128] = {};
  float cellU1[128] = {};
  float cellV1[128] = {};
  float lineHeight = 0;
  CTexture* glyphTexture = nullptr;  // not owned
  uint32_t colour = 0;
  uint32_t backColour = 0;
  int32_t blendMode = 0;
  float scaleX = 0;
  float scaleY = 0;
  plat::d3d::Device* device = nullptr;

 private:
  // The screen advance of a cell: its width plus a fifth of the "A" cell's, times scaleX.
  float Advance(int cell) const;
  // States of a text draw; false when the font cannot draw.
  bool BeginText();
  void DrawGlyph(float x, float y, float advance, float height, int cell);
};

constexpr int kTextFonts = 5;
extern CTextureFont textFonts[kTextFonts];

// Every font back to empty.
void reset_text_fonts();
