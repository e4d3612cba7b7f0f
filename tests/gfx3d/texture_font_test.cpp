// The texture font: its character set, the glyph texture that Build renders through GDI, and the
// quads of plain, outlined and wrapped text on a recorded software device.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "gfx3d/effect_draw.h"
#include "gfx3d/reset.h"
#include "gfx3d/texture.h"
#include "gfx3d/texture_font.h"
#include "platform/d3d/d3d_fixture.h"
#include "platform/gdi/reset.h"
#include "platform/testing/recording_device.h"
#include "support/testsupport.h"

namespace {

using namespace plat::d3d;

// '1' is at 52 and '0' at 61, so zero is the last of the digits. The octal codes are above 127 and
// turn negative where char is signed, so a lookup can't use them as a plain index. Cell 0 is both
// the place of 'A' and the answer for a character outside the set.
TEST(FontCharset, FindsTheFirstPlaceOfACharacterAndCellZeroForOthers) {
  const struct {
    char c;
    int cell;
  } cases[] = {{'A', 0},  {'z', 51}, {'1', 52},    {'0', 61},    {'-', 62}, {',', 66}, {'\247', 82},
               {'"', 83}, {' ', 84}, {'\326', 85}, {'\337', 91}, {'@', 0},  {'\t', 0}, {'~', 0}};
  for (const auto& c : cases) EXPECT_EQ(font_cell(c.c), c.cell) << int(c.c);
}

// Puts a recorder in front of a software device and adds a work surface and a GDI font for Build.
// Text is drawn through rec, so quads() can read the vertices back, while f.px sees the pixels
// that reached the target.
class TextureFontTest : public ::testing::Test {
 protected:
  TextureFontTest() : rec(f.device) {
    plat::dd::SurfaceDesc d;
    d.width = d.height = 256;
    d.format = plat::dd::Format::Rgb565;
    EXPECT_EQ(plat::dd::create_surface(d, &work), plat::dd::DD_OK);
    gdiFont = plat::gdi::create_font("Liberation Sans", -16);
    // Runs on f.device and not on rec, so this setup leaves no calls in the recording; the test
    // that expects an empty recording needs that.
    restore_effect_draw_state(f.device);
  }
  ~TextureFontTest() override {
    glyphs.Release();
    plat::gdi::DeleteObject(gdiFont);
    plat::dd::release_surface(work);
  }
  // A font built into a glyph texture of the given size.
  CTextureFont& build(int size = 256) {
    Texture* t = nullptr;
    EXPECT_EQ(create_texture(size, size, pixel_format_of(TexFormat::Argb4444), &t), D3D_OK);
    glyphs.texture = glyphs.surface = t;
    textFonts[0].Build(&glyphs, gdiFont, work, &rec);
    return textFonts[0];
  }
  // Copies the first four vertices of each recorded DrawPrimitive, so the recorded data must hold
  // at least that many. In a text quad, vertex 0 has the left and top edges, vertex 1 the right
  // edge and vertex 3 the bottom.
  std::vector<std::vector<D3DTLVERTEX>> quads() const {
    std::vector<std::vector<D3DTLVERTEX>> out;
    for (const RecordedCall& c : rec.calls_named("DrawPrimitive")) {
      std::vector<D3DTLVERTEX> v(4);
      std::memcpy(v.data(), c.data.data(), sizeof(D3DTLVERTEX) * 4);
      out.push_back(v);
    }
    return out;
  }
  uint16_t texel(int x, int y) {
    TextureLock lock;
    glyphs.GetTexture()->Lock(&lock);
    uint16_t v;
    std::memcpy(&v, lock.pixels + y * lock.pitch + x * 2, 2);
    glyphs.GetTexture()->Unlock();
    return v;
  }

  // Declared first, so destroyed last, after the device fixture and the recorder. f must also stay
  // before rec, which is constructed from f.device.
  gh2test::ResetState state{reset_gfx3d_state, plat::reset_gdi_state};
  d3dtest::DeviceFixture f{64, 64, plat::dd::Format::Rgb565};
  RecordingDevice rec;
  plat::dd::Surface* work = nullptr;
  plat::gdi::HFONT gdiFont = nullptr;
  CTexture glyphs;
};

TEST_F(TextureFontTest, BuildPutsWhiteGlyphsWithAlphaFromTheRenderedBlueIntoTheirCells) {
  CTextureFont& font = build();
  ASSERT_GT(font.lineHeight, 0);
  EXPECT_EQ(font.colour, 0u);
  EXPECT_EQ(font.scaleX, 0);
  // "I": a solid stem, so some texel is fully opaque; every texel of the cell is white.
  const int cell = font_cell('I');
  const int x0 = static_cast<int>(font.cellU0[cell] * 256), x1 = static_cast<int>(font.cellU1[cell] * 256);
  const int y0 = static_cast<int>(font.cellV0[cell] * 256), y1 = static_cast<int>(font.cellV1[cell] * 256);
  ASSERT_GT(x1, x0);
  ASSERT_GT(y1, y0);
  bool opaque = false, clear = false;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint16_t t = texel(x, y);
      // The low twelve bits are red, green and blue. They stay full even where alpha is 0, so the
      // glyph's shape lies in the top four bits alone.
      EXPECT_EQ(t & 0xFFF, 0xFFF);
      opaque |= (t >> 12) == 15;
      clear |= (t >> 12) == 0;
    }
  EXPECT_TRUE(opaque);
  EXPECT_TRUE(clear);
  // Cells run left to right in a row: "B" starts where "A" ends.
  EXPECT_EQ(font.cellU0[1], font.cellU1[0]);
  // Below the last row the texture stays transparent black.
  EXPECT_EQ(texel(255, 255), 0);
}

TEST_F(TextureFontTest, CharactersThatDoNotFitKeepEmptyCells) {
  CTextureFont& font = build(32);
  const int last = kFontCells - 1;
  EXPECT_EQ(font.cellU1[last] - font.cellU0[last], 0);
  EXPECT_GT(font.cellU1[0] - font.cellU0[0], 0);
  font.SetScale(32, 32);
  // The last cell has no width here, so its advance is just the gap added after a character, a
  // fifth of the "A" cell's width. At scale 32 the whole texture side measures 32 pixels, and the
  // result is cut to an int.
  EXPECT_EQ(font.TextWidth("\337", 1), static_cast<int>((font.cellU1[0] - font.cellU0[0]) / 5 * 32));
}

TEST_F(TextureFontTest, AFontWithoutAGlyphTextureDrawsNothing) {
  // Slot 1 is separate from slot 0, which build() fills. Without a glyph texture neither drawing
  // call may reach the device, not even to set a state.
  CTextureFont& font = textFonts[1];
  font.Build(nullptr, gdiFont, work, &rec);
  font.SetScale(100, 100);
  font.DrawText(0, 0, "A");
  font.DrawWrapped(0, 100, 0, 10, "A");
  EXPECT_TRUE(rec.calls().empty());
}

TEST_F(TextureFontTest, CharactersDrawTheirCellsStretchedOverTheirAdvance) {
  CTextureFont& font = build();
  font.SetBlendMode(1);
  font.SetColour(0xFF112233);
  font.SetScale(256, 256);
  font.DrawText(0, 0, "0@");
  const auto q = quads();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0][0].tu, font.cellU0[61]);
  EXPECT_EQ(q[0][3].tv, font.cellV1[61]);
  EXPECT_EQ(q[1][0].tu, font.cellU0[0]);
  // The advance is the cell's own width plus a fifth of the "A" width, times the scale. The quad
  // spans all of it, but the next character starts at the whole pixel below: an advance of 12.6
  // would end the first quad at 12.6 and start the second at 12.
  const float advance0 = (font.cellU1[61] - font.cellU0[61] + (font.cellU1[0] - font.cellU0[0]) / 5) * 256;
  EXPECT_FLOAT_EQ(q[0][1].sx, advance0);
  EXPECT_EQ(q[1][0].sx, static_cast<float>(static_cast<int>(advance0)));
  EXPECT_EQ(q[0][0].color, 0xFF112233u);
  // A tab measures as the "A" cell.
  EXPECT_EQ(font.TextWidth("\t", 1), font.TextWidth("A", 1));
  EXPECT_EQ(font.TextWidth("@", 1), font.TextWidth("A", 1));
}

TEST_F(TextureFontTest, ALineFeedStartsANewLineButWrappedTextSkipsIt) {
  CTextureFont& font = build();
  font.SetBlendMode(1);
  font.SetScale(100, 100);
  const float line = font.lineHeight * 100;
  font.DrawText(10, 20, "AB\nC");
  auto q = quads();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[2][0].sx, 10);
  EXPECT_EQ(q[2][0].sy, static_cast<float>(static_cast<int>(20 + line)));

  rec.clear();
  font.DrawWrapped(10, 1000, 20, 13, "AB\nC");
  q = quads();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[2][0].sy, 20);
  EXPECT_EQ(q[2][0].sx, static_cast<float>(10 + font.TextWidth("AB", 2)));
}

TEST_F(TextureFontTest, AWordThatWouldPassTheRightEdgeMovesToTheNextLine) {
  CTextureFont& font = build();
  font.SetBlendMode(1);
  font.SetScale(100, 100);
  // One pixel short of the whole text, so the last letter would pass the edge and "cd" has to move
  // as a word.
  const int right = 10 + font.TextWidth("ab cd", 5) - 1;
  font.DrawWrapped(10, right, 20, 13, "ab cd");
  const auto q = quads();
  ASSERT_EQ(q.size(), 5u);
  EXPECT_EQ(q[2][0].sy, 20);  // the space stays on the first line
  EXPECT_EQ(q[3][0].sx, 10);
  // The step down is the 13 passed in, 20 + 13 = 33, and not the font's own lineHeight.
  EXPECT_EQ(q[3][0].sy, 33);
}

TEST_F(TextureFontTest, BlendModeZeroDrawsOpaqueBoxesOfTheBackColour) {
  CTextureFont& font = build();
  font.SetBlendMode(0);
  font.SetColour(0xFF000000);
  font.SetScale(256, 256);
  const struct {
    bool setBack;
    uint16_t box;
  } cases[] = {{false, 0x0000}, {true, 0xFFFF}};
  // The order counts: the pass without a back colour must come first, since the font keeps the
  // colour once it is set.
  for (const auto& c : cases) {
    if (c.setBack) font.SetBackColour(0xFFFFFFFF);
    f.fill(0x8410);
    rec.BeginScene();
    font.DrawText(2, 2, " ");  // the space's cell holds no glyph
    rec.EndScene();
    EXPECT_EQ(f.px(3, 3), c.box);
    EXPECT_EQ(f.px(0, 0), 0x8410);
  }
  EXPECT_EQ(rec.last_stage_state(0, D3DTSS_ALPHAOP), -1);  // stage 0 left as it was found
}

TEST_F(TextureFontTest, OutlinedTextDrawsFourOffsetCopiesThenTheTextAndKeepsItsColour) {
  CTextureFont& font = build();
  font.SetBlendMode(1);
  font.SetScale(100, 100);
  font.DrawOutlined(50, 60, "A", 0xFFFFFFFF, 0xFF000000);
  const auto q = quads();
  ASSERT_EQ(q.size(), 5u);
  // A row holds x, y and whether the text colour is expected. The text comes last, so it covers
  // the outline copies one pixel left, right, up and down of it.
  const float at[5][3] = {{49, 60, 0}, {51, 60, 0}, {50, 59, 0}, {50, 61, 0}, {50, 60, 1}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(q[i][0].sx, at[i][0]);
    EXPECT_EQ(q[i][0].sy, at[i][1]);
    EXPECT_EQ(q[i][0].color, at[i][2] ? 0xFFFFFFFFu : 0xFF000000u);
  }
  EXPECT_EQ(font.colour, 0xFFFFFFFFu);
}

}  // namespace
