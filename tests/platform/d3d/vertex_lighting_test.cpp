// Lighting of untransformed vertices: the colour found once for a call without lights, and
// directional lights that never read the vertex's world position, give the very pixels of the full
// per-vertex sum (forced here by lights that add nothing: black, or out of range).
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/d3d_fixture.h"

namespace {

using namespace d3dtest;

// What a draw adds to the viewport's lights.
enum class Extra { None, BlackDirectional, BlackPoint, DistantPoint };

struct LightSet {
  const char* name;
  bool directional;  // a white directional light from the camera's upper left
  Extra extra;
};

// A fan of triangles with normals turned every way, seen by a camera at the origin along +z; the
// material has emissive, ambient and a half-transparent diffuse, drawn alpha-blended over a grey
// frame so that colour and alpha both show.
class VertexLightingTest : public ::testing::Test {
 protected:
  VertexLightingTest() : f(48, 48, Format::Rgb565) {
    D3DMATRIX proj = d3dtest::perspective(1, 100);
    f.device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &proj);
    D3DMATRIX world;
    world._11 = 0.9f, world._12 = 0.3f, world._21 = -0.3f, world._22 = 0.9f, world._41 = 0.25f;
    f.device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    f.d3d->CreateMaterial(&material);
    D3DMATERIAL m;
    m.diffuse = {0.9f, 0.7f, 0.4f, 0.5f};
    m.ambient = {0.3f, 0.5f, 0.2f, 1};
    m.emissive = {0.1f, 0.0f, 0.25f, 1};
    material->SetMaterial(&m);
    uint32_t handle = 0;
    material->GetHandle(f.device, &handle);
    f.device->SetLightState(D3DLIGHTSTATE_MATERIAL, handle);
    f.device->SetLightState(D3DLIGHTSTATE_AMBIENT, 0xFF6080A0);
    f.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    f.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    f.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  }
  ~VertexLightingTest() override {
    for (Light* l : lights) l->Release();
    material->Release();
  }

  void add_light(uint32_t type, D3DCOLORVALUE colour, D3DVECTOR position, D3DVECTOR direction, float range) {
    Light* light = nullptr;
    f.d3d->CreateLight(&light);
    D3DLIGHT l;
    l.type = type;
    l.color = colour;
    l.position = position;
    l.direction = direction;
    l.range = range;
    l.attenuation0 = 1;
    l.attenuation1 = 0.05f;
    light->SetLight(&l);
    f.viewport->AddLight(light);
    lights.push_back(light);
  }

  void use(const LightSet& set) {
    if (set.directional) add_light(D3DLIGHT_DIRECTIONAL, {1, 1, 1, 1}, {}, {0.5f, -0.4f, 1}, 0);
    if (set.extra == Extra::BlackDirectional) add_light(D3DLIGHT_DIRECTIONAL, {0, 0, 0, 1}, {}, {-1, 0.2f, 0.5f}, 0);
    if (set.extra == Extra::BlackPoint) add_light(D3DLIGHT_POINT, {0, 0, 0, 1}, {0, 0, 2}, {}, 0);
    if (set.extra == Extra::DistantPoint) add_light(D3DLIGHT_POINT, {1, 1, 1, 1}, {0, 0, 1000}, {}, 1);
  }

  // The frame after drawing the fan, as hex pixels.
  std::vector<uint16_t> frame() {
    f.fill(0x8410);
    std::vector<D3DVERTEX> v;
    const float normals[6][3] = {{0, 0, -1}, {1, 0, -1}, {0, -2, -1}, {-1, 1, 0}, {0.5f, 0.5f, 1}, {-3, -1, -2}};
    v.push_back(D3DVERTEX{});
    v.back().z = 5;
    v.back().nz = -1;
    for (int i = 0; i < 6; ++i) {
      D3DVERTEX p;
      p.x = i % 2 ? 3.5f : -3.0f;
      p.y = static_cast<float>(i) * 1.4f - 3.5f;
      p.z = 4.0f + static_cast<float>(i) * 0.5f;
      p.nx = normals[i][0];
      p.ny = normals[i][1];
      p.nz = normals[i][2];
      v.push_back(p);
    }
    const uint16_t fan[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6};
    f.device->BeginScene();
    EXPECT_EQ(f.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, v.data(),
                                             static_cast<uint32_t>(v.size()), fan, 15, 0),
              D3D_OK);
    f.device->EndScene();
    std::vector<uint16_t> out;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) out.push_back(f.px(x, y));
    return out;
  }

  DeviceFixture f;
  Material* material = nullptr;
  std::vector<Light*> lights;
};

TEST_F(VertexLightingTest, ShortcutsDrawThePixelsOfTheFullSum) {
  const struct {
    LightSet shortcut, full;
  } cases[] = {
      {{"no light", false, Extra::None}, {"a black directional light", false, Extra::BlackDirectional}},
      {{"no light", false, Extra::None}, {"a black point light", false, Extra::BlackPoint}},
      {{"a directional light", true, Extra::None}, {"it and a black point light", true, Extra::BlackPoint}},
      {{"a directional light", true, Extra::None}, {"it and a point light out of range", true, Extra::DistantPoint}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shortcut.name) + " against " + c.full.name);
    use(c.shortcut);
    const std::vector<uint16_t> fast = frame();
    for (Light* l : lights) l->Release();
    lights.clear();
    use(c.full);
    const std::vector<uint16_t> full = frame();
    for (Light* l : lights) l->Release();
    lights.clear();
    EXPECT_EQ(fast, full);
    // The fan was drawn and lit: some pixel left the grey frame.
    EXPECT_NE(std::count(fast.begin(), fast.end(), uint16_t{0x8410}), static_cast<long>(fast.size()));
  }
}

TEST_F(VertexLightingTest, WithoutAMaterialVerticesStayWhite) {
  f.device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  f.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
  const std::vector<uint16_t> out = frame();
  EXPECT_GT(std::count(out.begin(), out.end(), uint16_t{0xFFFF}), 100);
  EXPECT_EQ(std::count(out.begin(), out.end(), uint16_t{0xFFFF}) + std::count(out.begin(), out.end(), uint16_t{0x8410}),
            static_cast<long>(out.size()));
}

}  // namespace
