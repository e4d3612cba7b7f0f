// A small render set-up for the device tests: a 16-bit surface, the software device on it (with
// a z-buffer), one viewport over the whole surface, and helpers to draw screen-space primitives.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d/device.h"
#include "platform/d3d/reset.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/reset.h"
#include "platform/window/window_backend.h"
#include "support/testsupport.h"

namespace d3dtest {

using namespace plat::d3d;
using plat::dd::Format;

class DeviceFixture {
 public:
  DeviceFixture(int w, int h, Format f, bool withZ = false) {
    plat::set_window_backend(plat::headless_window_backend());
    plat::dd::SurfaceDesc d;
    d.width = w;
    d.height = h;
    d.format = f;
    EXPECT_EQ(plat::dd::create_surface(d, &surface), plat::dd::DD_OK);
    EXPECT_EQ(create_direct3d(&d3d), D3D_OK);
    if (withZ) {
      PixelFormat zf;
      zf.flags = DDPF_ZBUFFER;
      zf.bitCount = 16;
      EXPECT_EQ(d3d->CreateZBuffer(w, h, zf, &z), D3D_OK);
      EXPECT_EQ(z->AttachTo(surface), D3D_OK);
    }
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, surface, &device), D3D_OK);
    EXPECT_EQ(d3d->CreateViewport(&viewport), D3D_OK);
    D3DVIEWPORT2 vp;
    vp.width = static_cast<uint32_t>(w);
    vp.height = static_cast<uint32_t>(h);
    EXPECT_EQ(viewport->SetViewport2(&vp), D3D_OK);
    EXPECT_EQ(device->AddViewport(viewport), D3D_OK);
    EXPECT_EQ(device->SetCurrentViewport(viewport), D3D_OK);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  }
  ~DeviceFixture() {
    viewport->Release();
    device->Release();
    if (z) z->Release();
    d3d->Release();
  }
  DeviceFixture(const DeviceFixture&) = delete;
  DeviceFixture& operator=(const DeviceFixture&) = delete;

  uint16_t px(int x, int y) const {
    uint16_t v;
    std::memcpy(&v, surface->pixels() + y * surface->pitch() + x * 2, 2);
    return v;
  }
  void fill(uint16_t v) {
    for (int y = 0; y < surface->height(); ++y)
      for (int x = 0; x < surface->width(); ++x) std::memcpy(surface->pixels() + y * surface->pitch() + x * 2, &v, 2);
  }
  // The surface as rows of '#' (pixel differs from bg) and '.'.
  std::string picture(uint16_t bg) const {
    std::string s;
    for (int y = 0; y < surface->height(); ++y) {
      for (int x = 0; x < surface->width(); ++x) s += px(x, y) == bg ? '.' : '#';
      s += '\n';
    }
    return s;
  }
  HRESULT draw(D3DPRIMITIVETYPE type, const std::vector<D3DTLVERTEX>& v) {
    device->BeginScene();
    HRESULT r = device->DrawPrimitive(type, D3DFVF_TLVERTEX, v.data(), static_cast<uint32_t>(v.size()), D3DDP_WAIT);
    device->EndScene();
    return r;
  }

  // The first member: its resets run before the set-up and again after everything is released.
  gh2test::ResetState state{plat::reset_ddraw_state, plat::reset_d3d_state};
  plat::dd::Surface* surface = nullptr;
  Direct3D* d3d = nullptr;
  ZBuffer* z = nullptr;
  Device* device = nullptr;
  Viewport* viewport = nullptr;
};

// A projection for a camera at the origin looking along +z, with near and far planes zn and zf.
inline D3DMATRIX perspective(float zn, float zf) {
  D3DMATRIX proj;
  const float q = zf / (zf - zn);
  proj._33 = q;
  proj._34 = 1;
  proj._43 = -q * zn;
  proj._44 = 0;
  return proj;
}

inline D3DTLVERTEX tl(float x, float y, D3DCOLOR c = 0xFFFFFFFF, float u = 0, float v = 0, float z = 0) {
  D3DTLVERTEX t;
  t.sx = x;
  t.sy = y;
  t.sz = z;
  t.rhw = 1;
  t.color = c;
  t.tu = u;
  t.tv = v;
  return t;
}

// Two triangles (a strip) covering the rectangle, texture 0..1 unless given.
inline std::vector<D3DTLVERTEX> quad(float l, float t, float r, float b, D3DCOLOR c = 0xFFFFFFFF, float u0 = 0,
                                     float u1 = 1, float v0 = 0, float v1 = 1, float z = 0) {
  return {tl(l, t, c, u0, v0, z), tl(r, t, c, u1, v0, z), tl(l, b, c, u0, v1, z), tl(r, b, c, u1, v1, z)};
}

}  // namespace d3dtest
