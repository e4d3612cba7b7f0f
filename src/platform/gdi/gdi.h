// Text and drawing into 16-bit surfaces, in the role GDI plays: device contexts on surfaces, fonts by
// face name and height (FreeType; "Arial" is served by Liberation Sans, and a TTF added by path is
// found by its face name), TextOut and DrawText, filled rectangles and lines, and stretching 8-, 16-,
// 24- and 32-bit pictures into a surface. Strings are code page 1252. An observer sees every text
// call (text, rectangle, font, colours, flags); tests install a recorder as one
// (platform/testing/text_recorder.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/window/window.h"

namespace plat::gdi {

using COLORREF = uint32_t;
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}
constexpr uint8_t GetRValue(COLORREF c) { return c & 0xFF; }
constexpr uint8_t GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr uint8_t GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

struct Font;
using HFONT = Font*;
struct DC;
using HDC = DC*;
struct SIZE {
  int32_t cx = 0, cy = 0;
};
struct TEXTMETRIC {
  int32_t tmHeight = 0, tmAscent = 0, tmDescent = 0, tmAveCharWidth = 0, tmMaxCharWidth = 0;
};

enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { FW_NORMAL = 400, FW_MEDIUM = 500, FW_BOLD = 700 };
enum : int { LOGPIXELSX = 88, LOGPIXELSY = 90 };
enum : int { COLORONCOLOR = 3, HALFTONE = 4 };
enum : uint32_t { SRCCOPY = 0x00CC0020, DIB_RGB_COLORS = 0 };
enum : uint32_t { BI_RGB = 0, BI_BITFIELDS = 3 };
enum : uint32_t {
  TA_LEFT = 0,
  TA_UPDATECP = 1,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};
constexpr uint32_t GDI_ERROR = 0xFFFFFFFFu;
enum : uint32_t {
  DT_TOP = 0x0,
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_NOCLIP = 0x100,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
  DT_END_ELLIPSIS = 0x8000,
};

int MulDiv(int a, int b, int c);
// The height to create a font of `points` with (negative: character height at 96 dots per inch).
int font_height_for_points(int points);

// ---- Fonts ----
// Adds the faces of a font file; returns how many (0 when it cannot be read). Host or game path.
int AddFontResource(const std::string& path);
bool RemoveFontResource(const std::string& path);
// Negative height: character (em) height in pixels; positive: cell height; 0: a default size.
// An unknown face falls back to Liberation Sans, as the font mapper would. Null only when no font
// file can be loaded at all.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, uint32_t italic,
                 uint32_t underline, uint32_t strikeOut, uint32_t charSet, uint32_t outPrecision,
                 uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily, const char* face);
HFONT create_font(const std::string& face, int height, int weight = FW_NORMAL);
bool DeleteObject(HFONT font);
std::string font_face_name(HFONT font);    // the face asked for
std::string font_file_family(HFONT font);  // the family of the file that serves it

// ---- Device contexts on surfaces (16-bit) ----
HDC get_surface_dc(dd::Surface* surface);  // null for a null or 8-bit surface
void release_dc(HDC hdc);
HFONT SelectObject(HDC hdc, HFONT font);  // returns the previous font
COLORREF SetTextColor(HDC hdc, COLORREF c);
COLORREF SetBkColor(HDC hdc, COLORREF c);
int SetBkMode(HDC hdc, int mode);
uint32_t SetTextAlign(HDC hdc, uint32_t align);  // returns the previous alignment
uint32_t GetTextAlign(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
COLORREF SetDCPenColor(HDC hdc, COLORREF c);
COLORREF SetDCBrushColor(HDC hdc, COLORREF c);
int SetStretchBltMode(HDC hdc, int mode);
// 1 (the default): glyph edges are blended into the pixels below; 0: a glyph pixel is drawn in the
// text colour or left alone, as text composed over a colour key must not mix with the key.
// Returns the previous setting.
int SetTextSmoothing(HDC hdc, int smooth);

bool TextOut(HDC hdc, int x, int y, const char* text, int length);
// length -1: up to the terminating zero. Returns the text's height, 0 on failure.
int DrawText(HDC hdc, const char* text, int length, RECT* rect, uint32_t format);
bool GetTextExtentPoint32(HDC hdc, const char* text, int length, SIZE* size);
bool GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
// The lines DrawText lays out for a rectangle of the given width (with DT_WORDBREAK, greedy word
// wrap measured with the selected font).
std::vector<std::string> layout_text_lines(HDC hdc, const std::string& text, int width, uint32_t format);

bool MoveToEx(HDC hdc, int x, int y, POINT* old);
bool LineTo(HDC hdc, int x, int y);                                 // the pen colour; the end point is not drawn
bool FillRect(HDC hdc, const RECT* rect, COLORREF colour);          // right and bottom exclusive
bool Rectangle(HDC hdc, int left, int top, int right, int bottom);  // pen outline, brush fill

#pragma pack(push, 1)
struct BITMAPINFOHEADER {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // negative: rows top-down
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = BI_RGB;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
struct RGBQUAD {
  uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(RGBQUAD) == 4);

// A picture's description: the header, and the colour table (1-, 4- and 8-bit) or the three masks
// (BI_BITFIELDS, as red, green, blue in rgbQuad order of the DWORDs).
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  std::vector<RGBQUAD> colours;
  uint32_t masks[3] = {0, 0, 0};
};
// Stretches (nearest pixel) the source rectangle of a 1-, 4-, 8-, 16-, 24- or 32-bit picture into the
// destination rectangle. A 16-bit BI_RGB picture is 5-5-5. Returns the source rows used, 0 on failure.
int StretchDIBits(HDC hdc, int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const BITMAPINFO* info, uint32_t usage, uint32_t rop);

// ---- Observing the text calls ----
struct TextCall {
  bool drawText = false;  // DrawText; else TextOut
  std::string text;
  RECT rect;           // DrawText's rectangle as given (TextOut: x, y in left, top)
  uint32_t flags = 0;  // DrawText format, or the text alignment of TextOut
  std::string face;
  int height = 0;
  int weight = 0;
  COLORREF colour = 0;
  COLORREF bkColour = 0;
  int bkMode = OPAQUE;
};
// Called with every TextOut and every drawing DrawText (not DT_CALCRECT), before it draws, on the
// drawing thread. Null: none (the start value).
using TextObserver = void (*)(const TextCall& call);
void set_text_observer(TextObserver observer);

}  // namespace plat::gdi
