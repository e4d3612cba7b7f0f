// The device drawing on several threads against the device drawing in the caller: whole frames of
// clears, lit and near-clipped meshes, screen triangles, strips, fans and lines across tiles, with
// state, viewport and texture changes between the draws, must leave the same pixels and depths on
// 2, 3, 8 and 13 threads; so must what the CPU sees and writes through a lock of the whole surface
// or of a rectangle in the middle of a scene, blits from and into the target, a flip, a texture
// released while draws that read it wait, a device released in the middle of a scene, and two
// devices drawing at once, from two threads or in turns from one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frame_compare.h"
#include "platform/d3d/device.h"
#include "platform/d3d/render_pool.h"
#include "platform/d3d/render_stats.h"
#include "platform/d3d/reset.h"
#include "platform/d3d/tile_queue.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/reset.h"
#include "platform/window/present.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "support/testsupport.h"

namespace threaded_device_test {

using namespace plat::d3d;
using plat::dd::Format;
using plat::dd::Surface;

namespace {

constexpr int kW = 300, kH = 200;
constexpr int kTilesX = (kW + TileQueue::kTileWidth - 1) / TileQueue::kTileWidth;
constexpr int kTiles = kTilesX * ((kH + TileQueue::kTileHeight - 1) / TileQueue::kTileHeight);
static_assert(kTilesX > 1 && kTiles > 2 * kTilesX);  // tile edges across and down
constexpr int kThreadCounts[] = {2, 3, 8, 13};

D3DTLVERTEX tl(float x, float y, float z, D3DCOLOR c, float u, float v, float rhw = 1) {
  D3DTLVERTEX t;
  t.sx = x;
  t.sy = y;
  t.sz = z;
  t.rhw = rhw;
  t.color = c;
  t.tu = u;
  t.tv = v;
  return t;
}

Surface* make_surface(int w, int h, Format f) {
  plat::dd::SurfaceDesc d;
  d.width = w;
  d.height = h;
  d.format = f;
  Surface* s = nullptr;
  EXPECT_EQ(plat::dd::create_surface(d, &s), plat::dd::DD_OK);
  return s;
}

std::vector<uint16_t> pixels_of(Surface* s, int x0, int y0, int x1, int y1) {
  std::vector<uint16_t> out;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint16_t v;
      std::memcpy(&v, s->pixels() + y * s->pitch() + x * 2, 2);
      out.push_back(v);
    }
  return out;
}

// A surface with a z-buffer, a device on it drawing on `threads` threads, two viewports (the
// whole surface and a rectangle inside it), two textures, a material and two lights.
struct Rig {
  Direct3D* d3d = nullptr;
  Surface* surface = nullptr;
  Surface* side = nullptr;  // an off-screen surface that blits go to and come from
  ZBuffer* z = nullptr;
  Device* device = nullptr;
  Viewport* viewport[2] = {};
  Texture* texture[2] = {};
  Material* material = nullptr;
  Light* light[2] = {};
  // What the CPU saw at each lock, and the frame at the end.
  std::vector<std::vector<uint16_t>> seen;

  Rig(int threads, Format format = Format::Rgb565) {
    create_direct3d(&d3d);
    surface = make_surface(kW, kH, format);
    side = make_surface(kW, kH, format);
    PixelFormat zf;
    zf.flags = DDPF_ZBUFFER;
    zf.bitCount = 16;
    d3d->CreateZBuffer(kW, kH, zf, &z);
    z->AttachTo(surface);
    device = create_soft_device(surface, threads);
    const uint32_t rects[2][4] = {{0, 0, kW, kH}, {37, 21, 203, 150}};
    for (int i = 0; i < 2; ++i) {
      d3d->CreateViewport(&viewport[i]);
      D3DVIEWPORT2 vp;
      vp.x = rects[i][0];
      vp.y = rects[i][1];
      vp.width = rects[i][2];
      vp.height = rects[i][3];
      viewport[i]->SetViewport2(&vp);
      device->AddViewport(viewport[i]);
    }
    device->SetCurrentViewport(viewport[0]);
    for (int k = 0; k < 2; ++k) {
      create_texture(k == 0 ? 32 : 24, k == 0 ? 16 : 24, pixel_format_of(TexFormat::Argb4444), &texture[k]);
      fill_texture(k, k == 0 ? 0x9E37u : 0x4F1Bu);
    }
    d3d->CreateMaterial(&material);
    D3DMATERIAL m;
    m.diffuse = {0.8f, 0.6f, 0.9f, 0.7f};
    m.ambient = {0.3f, 0.4f, 0.2f, 1};
    m.emissive = {0.05f, 0.1f, 0.0f, 1};
    material->SetMaterial(&m);
    for (int i = 0; i < 2; ++i) {
      d3d->CreateLight(&light[i]);
      D3DLIGHT l;
      l.type = i == 0 ? D3DLIGHT_DIRECTIONAL : D3DLIGHT_POINT;
      l.color = {1, 0.9f, 0.7f, 1};
      l.position = {0.5f, 0.5f, 1.5f};
      l.direction = {0.4f, -0.5f, 1};
      l.attenuation0 = 1;
      l.attenuation1 = 0.2f;
      light[i]->SetLight(&l);
      viewport[0]->AddLight(light[i]);
    }
  }
  ~Rig() {
    if (device) device->Release();
    for (Texture* t : texture)
      if (t) release_texture(t);
    for (Viewport* v : viewport) v->Release();
    for (Light* l : light) l->Release();
    material->Release();
    z->Release();
    plat::dd::release_surface(side);
    plat::dd::release_surface(surface);
    d3d->Release();
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  void fill_texture(int k, uint32_t seed) {
    TextureLock lock;
    texture[k]->Lock(&lock);
    for (int y = 0; y < lock.height; ++y)
      for (int x = 0; x < lock.width; ++x) {
        const auto t = static_cast<uint16_t>((seed * (x + 1) * 2654435761u + y * 40503u) >> 7);
        std::memcpy(lock.pixels + y * lock.pitch + x * 2, &t, 2);
      }
    texture[k]->Unlock();
  }

  // The pixels and depths as they are.
  std::pair<std::vector<uint16_t>, std::vector<uint16_t>> frame() const {
    return {pixels_of(surface, 0, 0, kW, kH), std::vector<uint16_t>(z->data(), z->data() + kW * kH)};
  }
};

// Random screen triangles of every size around the tile edges, with colours, texels and depths.
std::vector<D3DTLVERTEX> screen_triangles(std::mt19937& rng, int count, float spread) {
  std::uniform_real_distribution<float> unit(0, 1);
  std::vector<D3DTLVERTEX> v;
  for (int i = 0; i < count; ++i) {
    const float cx = 64.0f * static_cast<float>(rng() % 5) + (unit(rng) - 0.5f) * 40;
    const float cy = 64.0f * static_cast<float>(rng() % 4) + (unit(rng) - 0.5f) * 40;
    const float size = 2 + unit(rng) * spread;
    for (int k = 0; k < 3; ++k)
      v.push_back(tl(cx + (unit(rng) - 0.5f) * size, cy + (unit(rng) - 0.5f) * size, unit(rng),
                     static_cast<uint32_t>(rng()) | 0x20000000u, unit(rng) * 3 - 1, unit(rng) * 3 - 1));
  }
  return v;
}

// A lit grid of quads in front of the camera, tilted so that its near rows cross the near plane.
struct Mesh {
  std::vector<D3DVERTEX> vertices;
  std::vector<uint16_t> indices;
  Mesh() {
    const int n = 12;
    for (int r = 0; r <= n; ++r)
      for (int c = 0; c <= n; ++c) {
        D3DVERTEX v;
        v.x = -1.5f + 3.0f * static_cast<float>(c) / n;
        v.y = -1.0f + 2.0f * static_cast<float>(r) / n;
        v.z = 0.2f + 2.5f * static_cast<float>(r) / n + 0.1f * std::sin(static_cast<float>(c));
        v.nx = 0.2f * std::cos(static_cast<float>(r + c));
        v.ny = 0.3f;
        v.nz = -1;
        v.tu = static_cast<float>(c) / 4;
        v.tv = static_cast<float>(r) / 4;
        vertices.push_back(v);
      }
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        const auto a = static_cast<uint16_t>(r * (n + 1) + c);
        indices.insert(indices.end(),
                       {a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + n + 1), static_cast<uint16_t>(a + 1),
                        static_cast<uint16_t>(a + n + 2), static_cast<uint16_t>(a + n + 1)});
      }
  }
};

D3DMATRIX projection(float zn, float zf) {
  D3DMATRIX p;
  const float q = zf / (zf - zn);
  p._11 = 1.2f;
  p._22 = 1.6f;
  p._33 = q;
  p._34 = 1;
  p._43 = -q * zn;
  p._44 = 0;
  return p;
}

// One frame's calls, each step a function of the rig, so that two rigs can take them in turns.
// The CPU locks the surface in the middle of the scene (whole, then a rectangle), reads what it
// sees into `seen` and writes into it; blits go from and into the target while draws wait.
std::vector<std::function<void(Rig&)>> frame_steps(uint32_t seed) {
  std::vector<std::function<void(Rig&)>> steps;
  auto rng = std::make_shared<std::mt19937>(seed);
  const auto tris = screen_triangles(*rng, 90, 60), big = screen_triangles(*rng, 8, 400);
  const auto mesh = std::make_shared<Mesh>();
  steps.push_back([](Rig& r) {
    Device* d = r.device;
    d->BeginScene();
    D3DRECT all{0, 0, kW, kH};
    r.viewport[0]->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    d->SetTexture(0, r.texture[0]);
  });
  steps.push_back([tris](Rig& r) {
    r.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, tris.data(), static_cast<uint32_t>(tris.size()), 0);
  });
  steps.push_back([big](Rig& r) {
    Device* d = r.device;
    d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
    d->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 0);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, big.data(), static_cast<uint32_t>(big.size()), 0);
  });
  steps.push_back([](Rig& r) {
    // Screen rectangles and a rotated strip.
    std::vector<D3DTLVERTEX> q = {tl(20.5f, 10, 0.3f, 0xC0FF8040, 0, 0), tl(250, 10, 0.3f, 0xC0FF8040, 2, 0),
                                  tl(20.5f, 180, 0.3f, 0xC0FF8040, 0, 3), tl(250, 180, 0.3f, 0xC0FF8040, 2, 3)};
    r.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, q.data(), 4, 0);
    std::vector<D3DTLVERTEX> s;
    for (int i = 0; i < 8; ++i)
      s.push_back(tl(30.0f + 32 * static_cast<float>(i), 150 - 12 * static_cast<float>(i) + (i % 2) * 40, 0.6f,
                     0x80A0FF00 + static_cast<uint32_t>(i) * 0x1234, static_cast<float>(i) * 0.25f, i % 2));
    r.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, s.data(), 8, 0);
  });
  steps.push_back([mesh](Rig& r) {
    // Lit and transformed, through the near plane, culled, z written, the texture wrapping.
    Device* d = r.device;
    d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
    d->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
    d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
    uint32_t handle = 0;
    r.material->GetHandle(d, &handle);
    d->SetLightState(D3DLIGHTSTATE_MATERIAL, handle);
    d->SetLightState(D3DLIGHTSTATE_AMBIENT, 0xFF404040);
    const D3DMATRIX p = projection(0.5f, 10);
    d->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &p);
    D3DMATRIX w;
    w._42 = -0.3f;
    d->SetTransform(D3DTRANSFORMSTATE_WORLD, &w);
    d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, mesh->vertices.data(),
                            static_cast<uint32_t>(mesh->vertices.size()), mesh->indices.data(),
                            static_cast<uint32_t>(mesh->indices.size()), 0);
  });
  steps.push_back([](Rig& r) {
    // Lines across the tiles, one colour and shaded.
    std::vector<D3DTLVERTEX> l;
    for (int i = 0; i < 12; ++i)
      l.push_back(tl(static_cast<float>((i * 73) % kW), static_cast<float>((i * 41) % kH), 0.2f,
                     i % 3 ? 0xFFFFFF00 : 0xFF00FFFF + static_cast<uint32_t>(i), 0.5f, 0.5f));
    r.device->SetTexture(0, nullptr);
    r.device->DrawPrimitive(D3DPT_LINELIST, D3DFVF_TLVERTEX, l.data(), 12, 0);
    r.device->DrawPrimitive(D3DPT_LINESTRIP, D3DFVF_TLVERTEX, l.data(), 12, 0);
    r.device->SetTexture(0, r.texture[0]);
  });
  steps.push_back([](Rig& r) {
    // The CPU looks at the whole frame in the middle of the scene and paints a bar.
    plat::dd::LockInfo lock;
    r.surface->Lock(&lock);
    r.seen.push_back(pixels_of(r.surface, 0, 0, kW, kH));
    for (int y = 90; y < 110; ++y)
      for (int x = 10; x < 290; ++x) std::memcpy(lock.pixels + y * lock.pitch + x * 2, "\x34\x12", 2);
    r.surface->Unlock();
  });
  steps.push_back([](Rig& r) {
    // New texels for the texture the queued draws read, and a key on the other one.
    r.fill_texture(0, 0x1357u);
    r.texture[1]->SetColorKey(0x4F00, 0x4FFF);
    r.device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
    r.device->SetTexture(0, r.texture[1]);
    r.device->SetCurrentViewport(r.viewport[1]);
    r.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    r.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    r.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    r.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    std::vector<D3DTLVERTEX> fan = {tl(150, 90, 0.1f, 0xFF8080FF, 0.5f, 0.5f)};
    for (int i = 0; i <= 10; ++i) {
      const float a = static_cast<float>(i) * 0.6f;
      fan.push_back(tl(150 + 140 * std::cos(a), 90 + 100 * std::sin(a), 0.1f, 0xFF4060C0, std::cos(a), std::sin(a)));
    }
    r.device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, fan.data(), static_cast<uint32_t>(fan.size()), 0);
    D3DRECT part{50, 30, 180, 70};
    r.viewport[1]->Clear(1, &part, D3DCLEAR_ZBUFFER);
  });
  steps.push_back([](Rig& r) {
    // A lock of a rectangle: what it covers is drawn; the CPU writes inside it.
    plat::dd::LockInfo lock;
    const plat::dd::Rect area{100, 60, 170, 140};
    r.surface->Lock(&lock, &area);
    r.seen.push_back(pixels_of(r.surface, area.left, area.top, area.right, area.bottom));
    for (int y = area.top; y < area.bottom; y += 3)
      for (int x = area.left; x < area.right; ++x) std::memcpy(lock.pixels + y * lock.pitch + x * 2, "\x0F\xF0", 2);
    r.surface->Unlock();
  });
  steps.push_back([tris](Rig& r) {
    // Blits from the target and into it while draws are queued.
    r.device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_GREATER);
    r.device->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT);
    r.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, tris.data(), 60, 0);
    const plat::dd::Rect from{5, 5, 125, 75}, to{160, 100, 280, 170};
    r.side->Blt(&to, r.surface, &from, 0);
    r.seen.push_back(pixels_of(r.side, to.left, to.top, to.right, to.bottom));
    r.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, tris.data() + 60, 60, 0);
    r.surface->Blt(&from, r.side, &to, 0);
    r.device->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);
    r.device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    r.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, tris.data() + 120, 150, 0);
    r.device->EndScene();
  });
  steps.push_back([](Rig& r) {
    // A second scene after a clear outside any.
    D3DRECT band{0, 120, kW, 130};
    r.viewport[0]->Clear(1, &band, D3DCLEAR_TARGET);
    r.device->SetCurrentViewport(r.viewport[0]);
    r.device->BeginScene();
    std::vector<D3DTLVERTEX> q = {tl(-40, 100, 0.5f, 0x80FFFFFF, 0, 0), tl(400, 60, 0.5f, 0x80FFFFFF, 4, 0),
                                  tl(-20, 230, 0.5f, 0x80FF00FF, 0, 4)};
    r.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, q.data(), 3, 0);
    r.device->EndScene();
  });
  return steps;
}

void play(Rig& r, uint32_t seed) {
  for (auto& step : frame_steps(seed)) step(r);
}

class ThreadedDevice : public ::testing::Test {
 protected:
  void SetUp() override { plat::set_window_backend(plat::headless_window_backend()); }
  gh2test::ResetState state{plat::reset_ddraw_state, plat::reset_d3d_state};
};

TEST_F(ThreadedDevice, AFrameWithLocksAndBlitsMidSceneIsTheOneTheCallerDraws) {
  for (Format format : {Format::Rgb565, Format::Rgb555}) {
    Rig one(1, format);
    play(one, 5);
    ASSERT_EQ(one.seen.size(), 3u);
    for (int threads : kThreadCounts) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      Rig many(threads, format);
      play(many, 5);
      ASSERT_EQ(many.seen.size(), one.seen.size());
      for (size_t i = 0; i < one.seen.size(); ++i) EXPECT_TRUE(d3dtest::same_frame(many.seen[i], one.seen[i], kW)) << i;
      EXPECT_TRUE(d3dtest::same_frame(many.frame(), one.frame(), kW));
    }
  }
}

TEST_F(ThreadedDevice, TwoDevicesDrawingAtOnceEachDrawTheirOwnFrame) {
  Rig oneA(1), oneB(1);
  play(oneA, 21);
  play(oneB, 22);
  // From two threads at once.
  {
    Rig a(3), b(13);
    std::thread other([&] { play(b, 22); });
    play(a, 21);
    other.join();
    EXPECT_TRUE(d3dtest::same_frame(a.frame(), oneA.frame(), kW));
    EXPECT_TRUE(d3dtest::same_frame(b.frame(), oneB.frame(), kW));
  }
  // In turns from one thread.
  Rig a(8), b(2);
  const auto stepsA = frame_steps(21), stepsB = frame_steps(22);
  for (size_t i = 0; i < stepsA.size(); ++i) {
    stepsA[i](a);
    stepsB[i](b);
  }
  EXPECT_TRUE(d3dtest::same_frame(a.frame(), oneA.frame(), kW));
  EXPECT_TRUE(d3dtest::same_frame(b.frame(), oneB.frame(), kW));
  for (size_t i = 0; i < oneA.seen.size(); ++i) EXPECT_TRUE(d3dtest::same_frame(a.seen[i], oneA.seen[i], kW));
}

// Draws still queued when their texture goes, or their device, are drawn first.
TEST_F(ThreadedDevice, ATextureOrADeviceReleasedMidSceneHasItsDrawsDrawnFirst) {
  auto scene = [](Rig& r, bool releaseDevice) {
    std::mt19937 rng(9);
    const auto tris = screen_triangles(rng, 40, 120);
    r.device->BeginScene();
    r.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    r.device->SetTexture(0, r.texture[1]);
    r.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, tris.data(), 60, 0);
    r.device->SetTexture(0, nullptr);
    release_texture(r.texture[1]);
    r.texture[1] = nullptr;
    r.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, tris.data() + 60, 60, 0);
    if (releaseDevice) {
      r.device->Release();
      r.device = nullptr;
    } else {
      r.device->EndScene();
    }
  };
  for (bool releaseDevice : {false, true}) {
    Rig one(1);
    scene(one, releaseDevice);
    for (int threads : kThreadCounts) {
      Rig many(threads);
      scene(many, releaseDevice);
      EXPECT_TRUE(d3dtest::same_frame(many.frame(), one.frame(), kW)) << threads << " threads";
    }
  }
}

// Mid-scene the workers draw one batch while the caller records the next. A lock of a rectangle,
// a blit from the target and new texels for a texture the batch reads each come while such a batch
// is being drawn (many blended full-surface quads, then a small draw that hands them over): each
// must see, or keep, what the caller drawing alone gives.
TEST_F(ThreadedDevice, AReadOrLockWhileABatchIsDrawnWaitsForIt) {
  const auto quad = [](float z, D3DCOLOR c, float shift) {
    return std::vector<D3DTLVERTEX>{tl(-3, -2, z, c, shift, 0), tl(kW + 5, -1, z, c, 3 + shift, 0.2f),
                                    tl(-2, kH + 4, z, c, shift, 2.5f), tl(kW + 4, kH + 3, z, c, 3 + shift, 2.7f)};
  };
  // Layers of quads in one call, then an untextured triangle in another: its draw call hands the
  // layers to the workers.
  const auto blended = [&](Rig& r, int layers, uint32_t seed) {
    std::vector<D3DTLVERTEX> list;
    for (int i = 0; i < layers; ++i) {
      const auto q = quad(0.5f, 0x60000000u | (seed * (i + 1) * 2654435761u >> 8), 0.37f * static_cast<float>(i));
      list.insert(list.end(), {q[0], q[1], q[2], q[2], q[1], q[3]});
    }
    r.device->SetTexture(0, r.texture[0]);
    r.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, list.data(), static_cast<uint32_t>(list.size()), 0);
    const std::vector<D3DTLVERTEX> small = {tl(10, 10, 0.2f, 0xFFFFFFFF, 0, 0), tl(30, 12, 0.2f, 0xFFFFFFFF, 1, 0),
                                            tl(12, 28, 0.2f, 0xFFFFFFFF, 0, 1)};
    r.device->SetTexture(0, nullptr);
    r.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, small.data(), 3, 0);
  };
  const auto scene = [&](Rig& r) {
    Device* d = r.device;
    d->BeginScene();
    d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
    d->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
    d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    blended(r, 24, 3);
    plat::dd::LockInfo lock;
    const plat::dd::Rect area{140, 70, 260, 130};
    r.surface->Lock(&lock, &area);
    r.seen.push_back(pixels_of(r.surface, area.left, area.top, area.right, area.bottom));
    r.surface->Unlock();
    blended(r, 24, 5);
    const plat::dd::Rect from{0, 0, kW, kH};
    r.side->Blt(&from, r.surface, &from, 0);
    r.seen.push_back(pixels_of(r.side, 0, 0, kW, kH));
    blended(r, 24, 7);
    r.fill_texture(0, 0x2468u);  // the batch being drawn reads the old texels
    blended(r, 4, 9);
    d->EndScene();
  };
  Rig one(1);
  scene(one);
  for (int threads : kThreadCounts) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    Rig many(threads);
    scene(many);
    ASSERT_EQ(many.seen.size(), one.seen.size());
    for (size_t i = 0; i < one.seen.size(); ++i)
      EXPECT_TRUE(d3dtest::same_frame(many.seen[i], one.seen[i], i == 0 ? 120 : kW)) << i;
    EXPECT_TRUE(d3dtest::same_frame(many.frame(), one.frame(), kW));
  }
}

// A flip shows the back buffer with everything drawn into it.
TEST_F(ThreadedDevice, AFlipPresentsTheDrawsQueuedIntoTheBackBuffer) {
  plat::WindowDesc wd;
  wd.proc = plat::DefWindowProc;
  ASSERT_NE(plat::create_main_window(wd), nullptr);
  ASSERT_EQ(plat::dd::set_display_mode(800, 600, 16), plat::dd::DD_OK);
  plat::dd::SurfaceDesc d;
  d.caps = plat::dd::DDSCAPS_PRIMARYSURFACE | plat::dd::DDSCAPS_FLIP | plat::dd::DDSCAPS_COMPLEX;
  d.backBufferCount = 1;
  Surface* front = nullptr;
  ASSERT_EQ(plat::dd::create_surface(d, &front), plat::dd::DD_OK);
  Surface* back = front->GetAttachedSurface();
  Device* device = create_soft_device(back, 8);
  Viewport* vp = nullptr;
  Direct3D* d3d = nullptr;
  create_direct3d(&d3d);
  d3d->CreateViewport(&vp);
  D3DVIEWPORT2 v;
  v.width = 800;
  v.height = 600;
  vp->SetViewport2(&v);
  device->AddViewport(vp);
  device->SetCurrentViewport(vp);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  std::mt19937 rng(3);
  const auto tris = screen_triangles(rng, 50, 300);
  device->BeginScene();
  device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, tris.data(), 150, 0);
  // Flipped in the middle of the scene: the back buffer's draws are done first.
  ASSERT_EQ(front->Flip(), plat::dd::DD_OK);
  const plat::PresentedFrame f = plat::presented_frame();
  const std::vector<uint16_t> shown = pixels_of(back, 0, 0, 800, 600);
  ASSERT_EQ(f.pixels.size(), shown.size());
  EXPECT_TRUE(d3dtest::same_frame(std::vector<uint16_t>(f.pixels.begin(), f.pixels.end()), shown, 800));
  EXPECT_NE(std::count(shown.begin(), shown.end(), 0), static_cast<long>(shown.size()));
  device->EndScene();
  vp->Release();
  device->Release();
  d3d->Release();
}

// A device made without a thread count follows the setting whenever a scene begins: the frame's
// first scene on one count, its second on the other.
TEST_F(ThreadedDevice, ADeviceOfTheSettingFollowsItAtEachScene) {
  Rig one(1);
  play(one, 31);
  for (const auto& [first, second] : {std::pair{5, 1}, std::pair{1, 5}}) {
    Rig r(1);
    r.device->Release();
    r.device = create_soft_device(r.surface);
    r.device->AddViewport(r.viewport[0]);
    r.device->AddViewport(r.viewport[1]);
    r.device->SetCurrentViewport(r.viewport[0]);
    const auto steps = frame_steps(31);
    set_render_threads(first);
    for (size_t i = 0; i + 1 < steps.size(); ++i) steps[i](r);
    set_render_threads(second);
    steps.back()(r);
    set_render_threads(0);
    EXPECT_TRUE(d3dtest::same_frame(r.frame(), one.frame(), kW)) << first << " then " << second;
  }
}

// With GH2_RENDER_STATS set (its own run in CMakeLists.txt) the threads' figures account for every
// tile of every batch, and the least times on more threads never grow; without it none is gathered.
TEST_F(ThreadedDevice, ItsFiguresAccountForEveryTileItDrawsWhenAsked) {
  take_render_stats();
  Rig r(3);
  play(r, 5);
  r.device->Release();
  r.device = nullptr;
  const RenderStats s = take_render_stats();
  if (!render_stats_enabled()) {
    EXPECT_EQ(s.batches, 0u);
    EXPECT_TRUE(s.tileTotals.empty());
    return;
  }
  EXPECT_GT(s.batches, 1u);
  EXPECT_GE(s.finishes + s.submits, s.batches);
  EXPECT_GE(s.areaFinishes, 1u);  // the lock of a rectangle mid-scene
  EXPECT_GT(s.tiles, 0u);
  EXPECT_LE(s.tiles, s.batches * kTiles);
  EXPECT_GT(s.commands, 0u);
  ASSERT_EQ(s.tilesX, kTilesX);
  ASSERT_EQ(s.tileTotals.size(), static_cast<size_t>(kTiles));
  double hands = 0, tiles = 0;
  for (const double h : s.handSeconds) hands += h;
  for (const double t : s.tileTotals) tiles += t;
  EXPECT_GT(s.tileSeconds, 0);
  EXPECT_NEAR(hands, s.tileSeconds, 1e-6);
  EXPECT_NEAR(tiles, s.tileSeconds, 1e-6);
  EXPECT_NEAR(s.boundSeconds[0], s.tileSeconds, 1e-9);
  for (int i = 1; i < kStatThreadCounts; ++i) {
    EXPECT_LE(s.boundSeconds[i], s.boundSeconds[i - 1]);
    EXPECT_GE(s.boundSeconds[i], s.largestTile);
  }
}

}  // namespace
}  // namespace threaded_device_test
