// Speed of the software 3D device against a plain copy of the same number of 16-bit pixels in the
// same run: a full-screen bilinear, alpha-blended quad over 1024 × 768, and 1500 small textured
// alpha triangles. The counter "copies" is the cost of one draw in plain copies of its pixels
// (goal for the full-screen quad: 6 or less).
#include <chrono>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/d3d/device.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/reset.h"
#include "platform/window/window_backend.h"

using namespace plat::d3d;

namespace {

constexpr int kW = 1024, kH = 768;

struct Scene {
  plat::dd::Surface* surface = nullptr;
  Direct3D* d3d = nullptr;
  Device* device = nullptr;
  Viewport* viewport = nullptr;
  Texture* texture = nullptr;

  Scene() {
    plat::set_window_backend(plat::headless_window_backend());
    plat::dd::SurfaceDesc d;
    d.width = kW;
    d.height = kH;
    d.format = plat::dd::Format::Rgb565;
    plat::dd::create_surface(d, &surface);
    create_direct3d(&d3d);
    d3d->CreateDevice(IID_IDirect3DRGBDevice, surface, &device);
    d3d->CreateViewport(&viewport);
    D3DVIEWPORT2 vp;
    vp.width = kW;
    vp.height = kH;
    viewport->SetViewport2(&vp);
    device->AddViewport(viewport);
    device->SetCurrentViewport(viewport);
    create_texture(256, 256, pixel_format_of(TexFormat::Argb4444), &texture);
    TextureLock lock;
    texture->Lock(&lock);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        uint16_t t = static_cast<uint16_t>(((x ^ y) & 15) << 12 | (x & 15) << 8 | (y & 15) << 4 | ((x + y) & 15));
        std::memcpy(lock.pixels + y * lock.pitch + x * 2, &t, 2);
      }
    texture->Unlock();
    // The effect drawing states: linear filters, no z, no culling, alpha blending, colour key.
    device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
    device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
    device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, texture);
  }
  ~Scene() {
    device->SetTexture(0, nullptr);
    release_texture(texture);
    viewport->Release();
    device->Release();
    d3d->Release();
    plat::reset_ddraw_state();
  }
};

D3DTLVERTEX tl(float x, float y, float u, float v, D3DCOLOR c = 0xFFFFFFFF) {
  D3DTLVERTEX t;
  t.sx = x;
  t.sy = y;
  t.rhw = 1;
  t.color = c;
  t.tu = u;
  t.tv = v;
  return t;
}

// Seconds for one plain copy of n 16-bit pixels, measured now.
double copy_seconds(size_t n) {
  static std::vector<uint16_t> src, dst;
  src.assign(n, 0x1234);
  dst.assign(n, 0);
  const int reps = 200;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) {
    std::memcpy(dst.data(), src.data(), n * 2);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
  return d.count() / reps;
}

void report(benchmark::State& state, double drawSeconds, size_t pixels) {
  state.counters["copies"] = drawSeconds / copy_seconds(pixels);
  state.counters["pixels"] = static_cast<double>(pixels);
}

void BM_FullScreenBilinearAlphaQuad(benchmark::State& state) {
  Scene s;
  const D3DTLVERTEX q[4] = {tl(0, 0, 0, 0), tl(kW, 0, 1, 0), tl(0, kH, 0, 1), tl(kW, kH, 1, 1)};
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    s.device->BeginScene();
    s.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, q, 4, D3DDP_WAIT);
    s.device->EndScene();
    benchmark::ClobberMemory();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  report(state, total / static_cast<double>(n), static_cast<size_t>(kW) * kH);
}
BENCHMARK(BM_FullScreenBilinearAlphaQuad)->Unit(benchmark::kMicrosecond);

void BM_SmallTriangles1500(benchmark::State& state) {
  Scene s;
  // 1500 drops of about 60 pixels in a grid, each its own draw call as the weather drawers do.
  std::vector<D3DTLVERTEX> tris;
  for (int i = 0; i < 1500; ++i) {
    float x = static_cast<float>((i % 50) * 20 + 3), y = static_cast<float>((i / 50) * 25 + 3);
    tris.push_back(tl(x + 5.3f, y, 0.5f, 0));
    tris.push_back(tl(x + 11.1f, y + 19.7f, 1, 1));
    tris.push_back(tl(x, y + 19.2f, 0, 1));
  }
  // Pixels drawn: count them once by drawing additively into a black frame.
  std::memset(s.surface->pixels(), 0, static_cast<size_t>(s.surface->pitch()) * kH);
  s.device->SetTexture(0, nullptr);
  s.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  s.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  std::vector<D3DTLVERTEX> counted = tris;
  for (auto& v : counted) v.color = 0xFF000008;
  s.device->BeginScene();
  s.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, counted.data(), 4500, 0);
  s.device->EndScene();
  size_t pixels = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint16_t p;
      std::memcpy(&p, s.surface->pixels() + y * s.surface->pitch() + x * 2, 2);
      pixels += p;
    }
  s.device->SetTexture(0, s.texture);
  s.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  s.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    s.device->BeginScene();
    for (int i = 0; i < 1500; ++i)
      s.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, &tris[static_cast<size_t>(i) * 3], 3, D3DDP_WAIT);
    s.device->EndScene();
    benchmark::ClobberMemory();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  report(state, total / static_cast<double>(n), pixels);
}
BENCHMARK(BM_SmallTriangles1500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
