// The device objects: enumeration, scenes, indexed draws, the recording decorator and lighting.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "d3d_fixture.h"
#include "platform/testing/recording_device.h"

using namespace d3dtest;

namespace {

// A device that is not offered has to fail in both ways, by search and by creation, and a failed
// creation must leave the caller's pointer null.
TEST(Enumeration, OnlyTheSoftwareDeviceIsPresent) {
  DeviceFixture f(4, 4, Format::Rgb565);
  D3DFINDDEVICESEARCH search;
  search.flags = D3DFDS_GUID;
  D3DFINDDEVICERESULT result;
  for (const GUID* g : {&IID_IDirect3DHALDevice, &IID_IDirect3DMMXDevice}) {
    search.guid = *g;
    EXPECT_NE(f.d3d->FindDevice(&search, &result), D3D_OK);
    Device* d = nullptr;
    EXPECT_NE(f.d3d->CreateDevice(*g, f.surface, &d), D3D_OK);
    EXPECT_EQ(d, nullptr);
  }
  search.guid = IID_IDirect3DRGBDevice;
  ASSERT_EQ(f.d3d->FindDevice(&search, &result), D3D_OK);
  EXPECT_EQ(result.hardware.devCaps, 0u);  // a software device
  EXPECT_NE(result.software.triCaps.textureCaps, 0u);

  std::vector<PixelFormat> z;
  f.d3d->EnumZBufferFormats(
      IID_IDirect3DRGBDevice,
      [](PixelFormat* pf, void* ctx) -> HRESULT {
        // The callback gets its vector through the context pointer; returning D3DENUMRET_OK asks
        // for the next format, so the size checked below covers the whole list.
        static_cast<std::vector<PixelFormat>*>(ctx)->push_back(*pf);
        return D3DENUMRET_OK;
      },
      &z);
  ASSERT_EQ(z.size(), 1u);
  EXPECT_EQ(z[0].flags, static_cast<uint32_t>(DDPF_ZBUFFER));
  EXPECT_EQ(z[0].bitCount, 16u);

  std::vector<PixelFormat> tex;
  f.device->EnumTextureFormats(
      [](PixelFormat* pf, void* ctx) -> HRESULT {
        static_cast<std::vector<PixelFormat>*>(ctx)->push_back(*pf);
        return D3DENUMRET_OK;
      },
      &tex);
  // The order is part of the check. One mask per entry is enough to tell the neighbours apart:
  // alpha 0xF000 against 0x8000, red 0xF800 against 0x7C00.
  ASSERT_EQ(tex.size(), 5u);
  EXPECT_EQ(tex[0].aMask, 0xF000u);                  // ARGB4444
  EXPECT_EQ(tex[1].rMask, 0xF800u);                  // RGB565
  EXPECT_EQ(tex[2].aMask, 0x8000u);                  // ARGB1555
  EXPECT_EQ(tex[3].rMask, 0x7C00u);                  // RGB555
  EXPECT_TRUE(tex[4].flags & DDPF_PALETTEINDEXED8);  // 8-bit palettised
}

// 257 and 0 lie just outside the allowed sizes, while 37 by 256 shows that a side may be odd and
// the shape far from square.
TEST(Textures, SizesUpTo256AnyShapeAndLockWithPitch) {
  Texture* t = nullptr;
  EXPECT_EQ(create_texture(257, 4, pixel_format_of(TexFormat::Rgb565), &t), D3DERR_TEXTURE_BADSIZE);
  EXPECT_EQ(create_texture(0, 4, pixel_format_of(TexFormat::Rgb565), &t), D3DERR_TEXTURE_BADSIZE);
  PixelFormat odd;
  odd.flags = DDPF_RGB;
  odd.bitCount = 24;
  EXPECT_EQ(create_texture(4, 4, odd, &t), DDERR_INVALIDPIXELFORMAT);
  ASSERT_EQ(create_texture(37, 256, pixel_format_of(TexFormat::Pal8), &t), D3D_OK);
  TextureLock lock;
  ASSERT_EQ(t->Lock(&lock), D3D_OK);
  EXPECT_GE(lock.pitch, 37);
  EXPECT_EQ(lock.height, 256);
  // The last texel, column 36 of row 255. Locked rows are pitch bytes apart, and the pitch may be
  // larger than the width of 37.
  lock.pixels[lock.pitch * 255 + 36] = 7;
  EXPECT_EQ(t->Unlock(), D3D_OK);
  EXPECT_EQ(t->Unlock(), D3DERR_TEXTURE_NOT_LOCKED);
  plat::dd::PaletteEntry pal[256] = {};
  pal[7] = {10, 20, 30, 0};
  t->SetPalette(pal, 256);
  TexelView v = t->view(false);
  // The view's rows are packed without padding, so the same texel is at 255 * 37 + 36. Index 7 is
  // decoded with the palette set after the unlock: 10, 20, 30 become 0A, 14, 1E, and the alpha is
  // FF although the entry's fourth value is 0.
  EXPECT_EQ(v.texels[255 * 37 + 36], 0xFF0A141Eu);
  release_texture(t);
}

// Drawing and ending need an open scene, and a second BeginScene is refused without closing the
// first, since the EndScene after it still succeeds.
TEST(Scenes, DrawsOutsideASceneDoNothing) {
  DeviceFixture f(4, 4, Format::Rgb565);
  f.fill(0);
  auto q = quad(0, 0, 4, 4);
  EXPECT_EQ(f.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, q.data(), 4, 0), D3DERR_SCENE_NOT_IN_SCENE);
  EXPECT_EQ(f.px(1, 1), 0);
  EXPECT_EQ(f.device->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
  EXPECT_EQ(f.device->BeginScene(), D3D_OK);
  EXPECT_EQ(f.device->BeginScene(), D3DERR_SCENE_IN_SCENE);
  EXPECT_EQ(f.device->EndScene(), D3D_OK);
}

TEST(Scenes, IndexedDrawRejectsIndicesBeyondTheVertices) {
  DeviceFixture f(4, 4, Format::Rgb565);
  f.fill(0);
  auto q = quad(0, 0, 4, 4);
  // Four vertices allow indices 0 to 3. The 4 is in the second triangle, so the untouched pixel
  // proves that all indices are checked before anything is drawn.
  const uint16_t bad[] = {0, 1, 2, 2, 1, 4};
  const uint16_t good[] = {0, 1, 2, 2, 1, 3};
  f.device->BeginScene();
  EXPECT_EQ(f.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, q.data(), 4, bad, 6, 0),
            DDERR_INVALIDPARAMS);
  EXPECT_EQ(f.px(0, 0), 0);  // nothing drawn, not even the good first triangle
  EXPECT_EQ(f.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, q.data(), 4, good, 6, 0), D3D_OK);
  f.device->EndScene();
  EXPECT_EQ(f.px(3, 3), 0xFFFF);
  f.device->BeginScene();
  // A primitive type and a vertex format that are not supported are refused with different codes,
  // even inside a scene.
  EXPECT_EQ(f.device->DrawPrimitive(D3DPT_POINTLIST, D3DFVF_TLVERTEX, q.data(), 4, 0), D3DERR_INVALIDPRIMITIVETYPE);
  EXPECT_EQ(f.device->DrawPrimitive(D3DPT_TRIANGLELIST, 0x001, q.data(), 3, 0), D3DERR_INVALIDVERTEXTYPE);
  f.device->EndScene();
}

// The device keeps its decoded state from one draw to the next: whatever changed in between, by a
// setter or behind the device's back (texels, the texture's key, the viewport), reaches the next draw.
void set_texel(Texture* t, uint16_t v) {
  // The texel is changed through the texture alone; the device is not told, which is what the
  // Texels row relies on.
  TextureLock lock;
  t->Lock(&lock);
  std::memcpy(lock.pixels, &v, 2);
  t->Unlock();
}

// One row of the table: a change made between two equal draws, and what the second draw must then
// leave. Two pixels are kept because the viewport row changes just one of them.
struct Change {
  const char* name;
  void (*apply)(DeviceFixture& f, Texture* t);
  uint16_t at00, at33;  // pixels (0,0) and (3,3) after the second draw over 0x1234
};

class ChangeBetweenDraws : public ::testing::TestWithParam<Change> {};

TEST_P(ChangeBetweenDraws, ReachesTheNextDraw) {
  DeviceFixture f(4, 4, plat::dd::Format::Rgb565);
  Texture* t = nullptr;
  ASSERT_EQ(create_texture(1, 1, pixel_format_of(TexFormat::Rgb565), &t), D3D_OK);
  // A one-texel red texture covers the whole quad, so each pixel shows it. Colour keying is
  // already enabled, but the texture has no key yet and the first draw must come out red.
  set_texel(t, 0xF800);
  f.device->SetTexture(0, t);
  f.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
  f.fill(0x1234);
  f.draw(D3DPT_TRIANGLESTRIP, quad(0, 0, 4, 4));
  ASSERT_EQ(f.px(0, 0), 0xF800);
  GetParam().apply(f, t);
  // Painted over again, so a pixel the second draw skips shows 0x1234 and not the red of the
  // first.
  f.fill(0x1234);
  f.draw(D3DPT_TRIANGLESTRIP, quad(0, 0, 4, 4));
  EXPECT_EQ(f.px(0, 0), GetParam().at00);
  EXPECT_EQ(f.px(3, 3), GetParam().at33);
  // The texture is taken off the device before it is released, because the device outlives it.
  f.device->SetTexture(0, nullptr);
  release_texture(t);
}

// The first three rows change things without a setter of the device, the last three through one. A
// key equal to the red texel leaves the background, and an unset texture leaves the white of the
// vertices.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangeBetweenDraws,
    ::testing::Values(
        Change{"Texels", [](DeviceFixture&, Texture* t) { set_texel(t, 0x001F); }, 0x001F, 0x001F},
        Change{"TextureKey", [](DeviceFixture&, Texture* t) { t->SetColorKey(0xF800, 0xF800); }, 0x1234, 0x1234},
        Change{"Viewport",
               [](DeviceFixture& f, Texture*) {
                 // Limits drawing to columns and rows 2 and 3: pixel (3,3) is still drawn, (0,0)
                 // keeps the background.
                 D3DVIEWPORT2 vp;
                 vp.x = 2;
                 vp.y = 2;
                 vp.width = 2;
                 vp.height = 2;
                 f.viewport->SetViewport2(&vp);
               },
               0x1234, 0xF800},
        Change{"TextureUnset", [](DeviceFixture& f, Texture*) { f.device->SetTexture(0, nullptr); }, 0xFFFF, 0xFFFF},
        Change{"StageOperation",
               [](DeviceFixture& f, Texture*) {
                 // The colour now comes from the second argument, the vertex colour, so the
                 // texture is still set but white is drawn.
                 f.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
                 f.device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
               },
               0xFFFF, 0xFFFF},
        Change{"RenderState",
               [](DeviceFixture& f, Texture*) {
                 // Source and target are added for each channel: red 31 + 2 stops at 31, green is
                 // 0 + 17 and blue 0 + 20, which packs to 0xFA34.
                 f.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
                 f.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
                 f.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
               },
               0xFA34, 0xFA34}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Recording, RecordsStatesAndCallsAndStillDraws) {
  DeviceFixture f(4, 4, Format::Rgb565);
  f.fill(0);
  RecordingDevice rec(f.device);
  // The viewport is added through the recorder, and the Clear called later on the viewport itself
  // is expected in the recorder's list too.
  ASSERT_EQ(rec.AddViewport(f.viewport), D3D_OK);
  rec.BeginScene();
  rec.SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  rec.SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  rec.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  rec.SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  rec.SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  rec.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  // Blue 8 of 255 is 1 in five bits. Added to a black surface it gives pixel value 1, small but
  // enough to prove the draw reached the wrapped device.
  auto q = quad(0, 0, 4, 4, 0xFF000008);
  rec.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, q.data(), 4, 0x19);
  rec.EndScene();
  // The right and bottom edges are excluded: pixel (1,1) is cleared, while (3,3) keeps the drawn
  // 1.
  D3DRECT r{0, 0, 2, 2};
  f.viewport->Clear(1, &r, D3DCLEAR_TARGET);

  std::vector<std::string> names;
  for (const auto& c : rec.calls()) names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"AddViewport", "BeginScene", "SetLightState", "SetRenderState",
                                             "SetRenderState", "SetRenderState", "SetRenderState",
                                             "SetTextureStageState", "DrawPrimitive", "EndScene", "Clear"}));
  EXPECT_EQ(rec.last_render_state(D3DRENDERSTATE_SRCBLEND), D3DBLEND_ONE);
  // The fixture set the cull mode on the device directly, before the recorder existed, so the
  // recorder answers -1 for a state it has not seen.
  EXPECT_EQ(rec.last_render_state(D3DRENDERSTATE_CULLMODE), -1);
  EXPECT_EQ(rec.last_stage_state(0, D3DTSS_ALPHAOP), D3DTOP_MODULATE);
  auto draws = rec.calls_named("DrawPrimitive");
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].args, (std::vector<uint32_t>{D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, 4, 0x19}));
  // The recorder keeps the vertex bytes beside the arguments, here four whole vertices.
  ASSERT_EQ(draws[0].data.size(), 4 * sizeof(D3DTLVERTEX));
  // The wrapped device drew and cleared.
  EXPECT_EQ(f.px(3, 3), 1);
  EXPECT_EQ(f.px(1, 1), 0);
}

// A camera at the origin looking along +z at a triangle 5 units away.
class LightingTest : public ::testing::Test {
 protected:
  // The light is created and filled here but not added to the viewport, so a test chooses between
  // lit and ambient only. The ambient state 0x80 of 255 is 0.502, and with the material's 0.2 it
  // gives the dim grey expected below.
  LightingTest() : f(64, 64, Format::Rgb565) {
    D3DMATRIX proj = d3dtest::perspective(1, 100);
    f.device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &proj);
    f.d3d->CreateMaterial(&material);
    D3DMATERIAL m;
    m.diffuse = {1, 1, 1, 1};
    m.ambient = {0.2f, 0.2f, 0.2f, 1};
    material->SetMaterial(&m);
    // The device knows a material by its handle, which therefore has to be fetched before the
    // light state can select it.
    uint32_t handle = 0;
    material->GetHandle(f.device, &handle);
    f.device->SetLightState(D3DLIGHTSTATE_MATERIAL, handle);
    f.device->SetLightState(D3DLIGHTSTATE_AMBIENT, 0xFF808080);
    f.d3d->CreateLight(&light);
    D3DLIGHT l;
    l.type = D3DLIGHT_POINT;
    l.color = {1, 1, 1, 1};
    l.attenuation0 = 1;
    light->SetLight(&l);
  }
  ~LightingTest() override {
    // Runs before the member f is destroyed, so light and material are gone by the time the device
    // and the Direct3D object are released.
    light->Release();
    material->Release();
  }
  // Draws a triangle around the view's centre with the given normal z and returns the centre pixel.
  uint16_t centre(float normalZ) {
    // Clearing first lets a test call this more than once; an undrawn or black triangle gives 0.
    f.fill(0);
    D3DVERTEX v[3];
    const float pos[3][2] = {{-3, -3}, {3, -3}, {0, 3}};
    for (int i = 0; i < 3; ++i) {
      v[i].x = pos[i][0];
      v[i].y = pos[i][1];
      v[i].z = 5;
      // -1 points back to the camera at the origin, 1 away from it. The lit test relies on this
      // sign alone to change the brightness.
      v[i].nz = normalZ;
    }
    f.device->BeginScene();
    EXPECT_EQ(f.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, v, 3, 0), D3D_OK);
    f.device->EndScene();
    return f.px(32, 32);
  }
  DeviceFixture f;
  Material* material = nullptr;
  Light* light = nullptr;
};

TEST_F(LightingTest, FacingTheLightIsBrighterThanFacingAway) {
  f.viewport->AddLight(light);
  uint16_t facing = centre(-1), away = centre(1);
  // The top five bits are red, at most 31, so more than 24 means over three quarters of full
  // brightness.
  EXPECT_GT(facing >> 11, 24);  // most of the diffuse light plus ambient
  // Away from the light only ambient × material remains: 0.502 × 0.2 × 255 = 25.
  EXPECT_EQ(away, (3 << 11) | (6 << 5) | 3);
}

TEST_F(LightingTest, WithTheLightOffOnlyAmbientTimesMaterialRemains) {
  // The light exists but was not added to the viewport. The remaining 25 of 255 becomes 25 >> 3 =
  // 3 for red and blue and 25 >> 2 = 6 for green.
  EXPECT_EQ(centre(-1), (3 << 11) | (6 << 5) | 3);
  f.device->SetLightState(D3DLIGHTSTATE_AMBIENT, 0);
  EXPECT_EQ(centre(-1), 0);
}

TEST_F(LightingTest, MaterialAlphaReachesTheBlend) {
  f.viewport->AddLight(light);
  // Sets the same material object again; the handle selected in the constructor stays valid, so no
  // new one is fetched. With alpha 0 the source counts nothing and the black target counts fully,
  // where an opaque material would give a bright pixel.
  D3DMATERIAL m;
  m.diffuse = {1, 1, 1, 0};
  material->SetMaterial(&m);
  f.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  f.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  f.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  EXPECT_EQ(centre(-1), 0);  // fully transparent
}

TEST_F(LightingTest, NearPlaneClipsATriangleReachingBehindTheCamera) {
  f.fill(0);
  // No light is added here, so full ambient light makes the triangle visible: 1 * 0.2 is well
  // above black.
  f.device->SetLightState(D3DLIGHTSTATE_AMBIENT, 0xFFFFFFFF);
  D3DVERTEX v[3];
  v[0].x = -1, v[0].y = -1, v[0].z = 5;
  v[1].x = 1, v[1].y = -1, v[1].z = 5;
  // On the edge from z = 5 to z = -5 the near plane is reached after 0.4 of the way, at y = -1 +
  // 0.4 * 4 = 0.6. Half the height is 32, so the row is 32 - 0.6 * 32 = 12.8.
  v[2].x = 0, v[2].y = 3, v[2].z = -5;  // behind the eye
  f.device->BeginScene();
  EXPECT_EQ(f.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, v, 3, 0), D3D_OK);
  f.device->EndScene();
  // The cut at the near plane (z = 1) runs through screen row 12.8; nothing lies above it.
  EXPECT_NE(f.px(32, 25), 0);
  // Without the clip, the vertex behind the eye would be divided by a negative depth and could
  // land anywhere, so the rows above the cut are checked pixel by pixel.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(f.px(x, y), 0) << x << "," << y;
}

}  // namespace
