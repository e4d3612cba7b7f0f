// The device keeps what it decoded for one draw call (the pass, the vertex format, the viewport's
// rectangle) for the next. Each case here changes one thing between two draws of the same
// vertices; the second draw must leave exactly the pixels and depths that a new device given the
// same states draws, and the change must show (without it the frame differs) unless it only lays
// the same vertices out differently.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "d3d_fixture.h"

namespace {

using namespace plat::d3d;
using d3dtest::tl;

constexpr int kSize = 16;

// A device with two textures, a second viewport and the vertices it draws: four triangles (two of
// each winding, shaded, textured, at depths across the z-buffer's cleared value) and two lines.
struct Scene {
  d3dtest::DeviceFixture f{kSize, kSize, plat::dd::Format::Rgb565, true};
  Texture* tex[2] = {};
  Viewport* second = nullptr;
  std::vector<D3DTLVERTEX> tris, lines;
  uint32_t fvf = D3DFVF_TLVERTEX;

  Scene() {
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(create_texture(4, 4, pixel_format_of(TexFormat::Argb4444), &tex[k]), D3D_OK);
      fill_texture(k, k == 0 ? 0xF0F0 : 0x8F0F);
    }
    EXPECT_EQ(f.d3d->CreateViewport(&second), D3D_OK);
    D3DVIEWPORT2 vp;
    vp.x = 4;
    vp.y = 1;
    vp.width = 9;
    vp.height = 12;
    EXPECT_EQ(second->SetViewport2(&vp), D3D_OK);
    EXPECT_EQ(f.device->AddViewport(second), D3D_OK);
    f.device->SetTexture(0, tex[0]);
    f.device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    // Clockwise on the screen, then the same quad's other half counter-clockwise; two more apart. The
    // texture repeats twice across them.
    tris = {
        tl(1, 1, 0xFF20E040, 0, 0, 0.2f),    tl(15, 2, 0x80FF0000, 2, 0, 0.8f),    tl(2, 15, 0x400000FF, 0, 1, 0.6f),
        tl(15, 2, 0x80FF0000, 2, 0, 0.8f),   tl(2, 15, 0x400000FF, 0, 1, 0.6f),    tl(14, 14, 0xFFFFFFFF, 2, 1, 0.3f),
        tl(9, 0.5f, 0xC0C0C0C0, 0, 0, 0.4f), tl(15.5f, 6, 0xC0C0C0C0, 2, 1, 0.7f), tl(11, 9, 0xC0C0C0C0, 0, 1, 0.55f),
        tl(0, 7, 0xFF00FF00, 0, 0, 0.1f),    tl(5, 12, 0xFF00FF00, 2, 1, 0.9f),    tl(6, 6, 0xFF00FF00, 2, 0, 0.5f),
    };
    lines = {tl(0, 3.5f, 0xFFFF00FF, 0, 0, 0.45f), tl(16, 5.5f, 0xFF00FFFF, 1, 0, 0.55f),
             tl(7.5f, 0, 0xFFFFFF00, 0, 0, 0.3f), tl(7.5f, 16, 0xFFFFFF00, 0, 1, 0.3f)};
  }
  ~Scene() {
    f.device->SetTexture(0, nullptr);
    for (Texture* t : tex) release_texture(t);
    second->Release();
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  void fill_texture(int k, uint16_t texel) {
    TextureLock lock;
    ASSERT_EQ(tex[k]->Lock(&lock), D3D_OK);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const auto t = static_cast<uint16_t>(texel ^ (x * 0x1111) ^ (y << 4));
        std::memcpy(lock.pixels + y * lock.pitch + x * 2, &t, 2);
      }
    tex[k]->Unlock();
  }

  // The vertices as the current vertex format lays them out: a position and rhw, then the parts
  // the format names.
  std::vector<uint8_t> packed(const std::vector<D3DTLVERTEX>& v) const {
    std::vector<uint8_t> out;
    auto put = [&](const void* p, size_t n) {
      const auto* b = static_cast<const uint8_t*>(p);
      out.insert(out.end(), b, b + n);
    };
    for (const D3DTLVERTEX& t : v) {
      put(&t.sx, 16);
      if (fvf & D3DFVF_DIFFUSE) put(&t.color, 4);
      if (fvf & D3DFVF_SPECULAR) put(&t.specular, 4);
      if (fvf & D3DFVF_TEX1) put(&t.tu, 8);
    }
    return out;
  }

  // Over a known frame and depths: the triangles in one call, the lines in another.
  void draw() {
    f.fill(0x1234);
    std::fill(f.z->data(), f.z->data() + kSize * kSize, uint16_t{0x8000});
    const std::vector<uint8_t> t = packed(tris), l = packed(lines);
    f.device->BeginScene();
    EXPECT_EQ(f.device->DrawPrimitive(D3DPT_TRIANGLELIST, fvf, t.data(), static_cast<uint32_t>(tris.size()), 0),
              D3D_OK);
    EXPECT_EQ(f.device->DrawPrimitive(D3DPT_LINELIST, fvf, l.data(), static_cast<uint32_t>(lines.size()), 0), D3D_OK);
    f.device->EndScene();
  }

  std::vector<uint16_t> frame() const {
    std::vector<uint16_t> out;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) out.push_back(f.px(x, y));
    for (int i = 0; i < kSize * kSize; ++i) out.push_back(f.z->data()[i]);
    return out;
  }
};

struct Between {
  const char* name;
  void (*change)(Scene& s);
  bool shows = true;  // false: the same pixels are drawn, laid out differently
};
void PrintTo(const Between& c, std::ostream* os) { *os << c.name; }

// The frame of a scene that draws once, makes the change and draws again (or, fresh, that makes
// the change before its only draw).
std::vector<uint16_t> second_draw(const Between& c, bool drawFirst, bool change = true) {
  Scene s;
  if (drawFirst) s.draw();
  if (change) c.change(s);
  s.draw();
  return s.frame();
}

class StateBetweenDraws : public ::testing::TestWithParam<Between> {};

TEST_P(StateBetweenDraws, TheSecondDrawIsWhatANewDeviceDrawsAfterTheChange) {
  const std::vector<uint16_t> kept = second_draw(GetParam(), true);
  EXPECT_EQ(kept, second_draw(GetParam(), false));
  if (GetParam().shows) {
    EXPECT_NE(kept, second_draw(GetParam(), true, false)) << "the change draws nothing new";
  }
}

void rs(Scene& s, D3DRENDERSTATETYPE state, uint32_t value) {
  ASSERT_EQ(s.f.device->SetRenderState(state, value), D3D_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StateBetweenDraws,
    ::testing::Values(
        Between{"AlphaBlend",
                [](Scene& s) {
                  rs(s, D3DRENDERSTATE_ALPHABLENDENABLE, 1);
                  rs(s, D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
                  rs(s, D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
                }},
        Between{"AddedBlend",
                [](Scene& s) {
                  rs(s, D3DRENDERSTATE_ALPHABLENDENABLE, 1);
                  rs(s, D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
                  rs(s, D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
                }},
        Between{"AnotherTexture", [](Scene& s) { s.f.device->SetTexture(0, s.tex[1]); }},
        Between{"NoTexture", [](Scene& s) { s.f.device->SetTexture(0, nullptr); }},
        Between{"TexelsRewritten", [](Scene& s) { s.fill_texture(0, 0x0F0F); }},
        Between{"TextureKeyed",
                [](Scene& s) {
                  s.tex[0]->SetColorKey(0xF0F0, 0xF0F0);
                  rs(s, D3DRENDERSTATE_COLORKEYENABLE, 1);
                }},
        Between{"StageSelectsDiffuse",
                [](Scene& s) {
                  s.f.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
                  s.f.device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                }},
        Between{"StageAlphaFromTexture",
                [](Scene& s) {
                  s.f.device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
                  rs(s, D3DRENDERSTATE_ALPHABLENDENABLE, 1);
                  rs(s, D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
                  rs(s, D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
                }},
        Between{"BilinearFilter",
                [](Scene& s) {
                  rs(s, D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
                  rs(s, D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
                }},
        Between{"ClampedAddress", [](Scene& s) { rs(s, D3DRENDERSTATE_TEXTUREADDRESS, D3DTADDRESS_CLAMP); }},
        Between{"FlatShading", [](Scene& s) { rs(s, D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT); }},
        Between{"DepthTestOff", [](Scene& s) { rs(s, D3DRENDERSTATE_ZENABLE, 0); }},
        Between{"DepthFunctionGreater", [](Scene& s) { rs(s, D3DRENDERSTATE_ZFUNC, D3DCMP_GREATER); }},
        Between{"DepthWriteOff", [](Scene& s) { rs(s, D3DRENDERSTATE_ZWRITEENABLE, 0); }},
        Between{"CullClockwise", [](Scene& s) { rs(s, D3DRENDERSTATE_CULLMODE, D3DCULL_CW); }},
        Between{"CullCounterClockwise", [](Scene& s) { rs(s, D3DRENDERSTATE_CULLMODE, D3DCULL_CCW); }},
        Between{"ViewportMoved",
                [](Scene& s) {
                  D3DVIEWPORT2 vp;
                  vp.x = 3;
                  vp.y = 5;
                  vp.width = 8;
                  vp.height = 7;
                  ASSERT_EQ(s.f.viewport->SetViewport2(&vp), D3D_OK);
                }},
        Between{"AnotherViewport", [](Scene& s) { ASSERT_EQ(s.f.device->SetCurrentViewport(s.second), D3D_OK); }},
        Between{"FormatWithoutTexture", [](Scene& s) { s.fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE; }},
        Between{"FormatWithoutColour", [](Scene& s) { s.fvf = D3DFVF_XYZRHW | D3DFVF_TEX1; }},
        // A format the device rejects leaves nothing behind for the next one.
        Between{"RejectedFormatThenAnother",
                [](Scene& s) {
                  const std::vector<uint8_t> v = s.packed(s.tris);
                  s.f.device->BeginScene();
                  EXPECT_EQ(s.f.device->DrawPrimitive(D3DPT_TRIANGLELIST, 0x001, v.data(), 3, 0),
                            D3DERR_INVALIDVERTEXTYPE);
                  s.f.device->EndScene();
                  s.fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
                }},
        Between{"FormatWithoutSpecular", [](Scene& s) { s.fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1; }, false},
        Between{"VerticesMovedInPlace",
                [](Scene& s) {
                  for (D3DTLVERTEX& v : s.tris) v.sx = 15.5f - v.sx;
                  s.lines[0].sy = 9.5f;
                }},
        Between{"VerticesRecolouredInPlace",
                [](Scene& s) {
                  for (D3DTLVERTEX& v : s.tris) v.color ^= 0x00FFFF00;
                  for (D3DTLVERTEX& v : s.lines) v.color ^= 0x00FFFF00;
                }},
        Between{"VerticesDeeperInPlace",
                [](Scene& s) {
                  for (D3DTLVERTEX& v : s.tris) v.sz = 1.0f - v.sz;
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
