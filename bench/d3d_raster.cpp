// Speed of the software 3D device against a plain copy of the same number of 16-bit pixels in the
// same run: a full-screen bilinear, alpha-blended quad over 1024 × 768 (goal: at most 12 copies),
// 1500 small textured alpha triangles, each its own draw call (goal: at most 80 copies), the same
// without their texture and all in one call, and a full-screen quad shrunk as they are (the rate
// of their texels in the longest rows), a mesh of 500 z-tested Gouraud triangles in one call, 2000
// glyph quads against the same glyphs drawn as 2D sprites (goal: at most 3 times the sprites' time,
// the counter "sprites"), and ten rotated, colour-keyed glow strips added to the frame; and a
// distant model's 20000 z-tested Gouraud faces of about 5 pixels, whose set-up outweighs their
// pixels. The counter "copies" is the cost of one draw in plain copies of as many pixels from one
// block to another (a block that stays in the cache); "placed" is the cost in copies of the very
// pixels the draw covers, run by run at their places in one frame into another, which meets the
// same cache misses as the draw. Each draw is taken with the device on 1, 2, 4 and all of the
// machine's threads (the argument "threads"); draws and copies are timed by the wall clock, since
// the device's workers draw beside the caller.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include "support/render_stats_report.h"
#include "support/render_threads.h"

#include "platform/d3d/device.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/reset.h"
#include "platform/window/window_backend.h"
#include "render/blit/default_sprite_runs.h"
#include "render/blit/rle_sprite.h"
#include "render/blit/sprite_walk.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"

using namespace plat::d3d;

namespace {

constexpr int kW = 1024, kH = 768;

using Clock = std::chrono::steady_clock;

struct Scene {
  plat::dd::Surface* surface = nullptr;
  Direct3D* d3d = nullptr;
  Device* device = nullptr;
  Viewport* viewport = nullptr;
  Texture* texture = nullptr;
  ZBuffer* zbuffer = nullptr;

  explicit Scene(bool withZ = false) {
    plat::set_window_backend(plat::headless_window_backend());
    plat::dd::SurfaceDesc d;
    d.width = kW;
    d.height = kH;
    d.format = plat::dd::Format::Rgb565;
    plat::dd::create_surface(d, &surface);
    create_direct3d(&d3d);
    if (withZ) {
      PixelFormat zf;
      zf.flags = DDPF_ZBUFFER;
      zf.bitCount = 16;
      d3d->CreateZBuffer(kW, kH, zf, &zbuffer);
      zbuffer->AttachTo(surface);
    }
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
    if (zbuffer) zbuffer->Release();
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
  auto t0 = Clock::now();
  for (int i = 0; i < reps; ++i) {
    std::memcpy(dst.data(), src.data(), n * 2);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  std::chrono::duration<double> d = Clock::now() - t0;
  return d.count() / reps;
}

// The pixels a draw covers, as runs of neighbouring pixels (frame offset, length).
struct Coverage {
  size_t pixels = 0;
  std::vector<std::pair<size_t, size_t>> runs;
};

// Seconds for one copy of the covered runs from one frame into another, measured now.
double placed_copy_seconds(const Coverage& c) {
  static std::vector<uint16_t> src(static_cast<size_t>(kW) * kH, 0x1234), dst(src.size());
  const int reps = 200;
  auto t0 = Clock::now();
  for (int i = 0; i < reps; ++i) {
    for (const auto& [at, n] : c.runs) std::memcpy(dst.data() + at, src.data() + at, n * 2);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  std::chrono::duration<double> d = Clock::now() - t0;
  return d.count() / reps;
}

void report(benchmark::State& state, double drawSeconds, const Coverage& c) {
  state.counters["copies"] = drawSeconds / copy_seconds(c.pixels);
  state.counters["placed"] = drawSeconds / placed_copy_seconds(c);
  state.counters["pixels"] = static_cast<double>(c.pixels);
}

// The caller's CPU time over a benchmark's draws, for the threaded device's figures
// (GH2_RENDER_STATS), which start with the first draw.
struct CallerTime {
  double seconds = 0, t0 = 0;
  CallerTime() { take_render_stats(); }
  void begin() { t0 = thread_cpu_seconds(); }
  void end() { seconds += thread_cpu_seconds() - t0; }
  void report(benchmark::State& state, const char* what, int64_t draws) const {
    const std::string name = std::string(what) + ", threads:" + std::to_string(state.range(0));
    gh2bench::report_render_stats(state, name.c_str(), seconds, draws);
  }
};

// The pixels a draw covers: drawn once additively in blue 1 (no texture, no depth test) into a
// black frame, then summed; the covered pixels form the runs.
template <typename Draw>
Coverage covered_pixels(Scene& s, Draw draw) {
  std::memset(s.surface->pixels(), 0, static_cast<size_t>(s.surface->pitch()) * kH);
  s.device->SetTexture(0, nullptr);
  s.device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  s.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  s.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  s.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  s.device->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT);
  s.device->BeginScene();
  draw(0xFF000008u);
  s.device->EndScene();
  Coverage c;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint16_t p;
      std::memcpy(&p, s.surface->pixels() + y * s.surface->pitch() + x * 2, 2);
      c.pixels += p;
      if (p == 0) continue;
      const size_t at = static_cast<size_t>(y) * kW + x;
      if (!c.runs.empty() && c.runs.back().first + c.runs.back().second == at)
        ++c.runs.back().second;
      else
        c.runs.emplace_back(at, 1);
    }
  s.device->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);
  return c;
}

// Seconds one draw of a full-screen quad takes, its texture co-ordinates 0..u across and 0..v down.
double full_screen_quad_seconds(benchmark::State& state, Scene& s, float u, float v, const char* what) {
  const D3DTLVERTEX q[4] = {tl(0, 0, 0, 0), tl(kW, 0, u, 0), tl(0, kH, 0, v), tl(kW, kH, u, v)};
  double total = 0;
  int64_t n = 0;
  CallerTime caller;
  for (auto _ : state) {
    auto t0 = Clock::now();
    caller.begin();
    s.device->BeginScene();
    s.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, q, 4, D3DDP_WAIT);
    s.device->EndScene();
    benchmark::ClobberMemory();
    caller.end();
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    ++n;
  }
  caller.report(state, what, n);
  return total / static_cast<double>(n);
}
constexpr size_t kScreenPixels = static_cast<size_t>(kW) * kH;

void BM_FullScreenBilinearAlphaQuad(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  Scene s;
  report(state, full_screen_quad_seconds(state, s, 1, 1, "full-screen quad"),
         Coverage{kScreenPixels, {{0, kScreenPixels}}});
}
BENCHMARK(BM_FullScreenBilinearAlphaQuad)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

// 1500 drops of about 108 pixels in a grid, their texture shrunk about 23 times across and 13 down.
std::vector<D3DTLVERTEX> drops() {
  std::vector<D3DTLVERTEX> tris;
  for (int i = 0; i < 1500; ++i) {
    float x = static_cast<float>((i % 50) * 20 + 3), y = static_cast<float>((i / 50) * 25 + 3);
    tris.push_back(tl(x + 5.3f, y, 0.5f, 0));
    tris.push_back(tl(x + 11.1f, y + 19.7f, 1, 1));
    tris.push_back(tl(x, y + 19.2f, 0, 1));
  }
  return tris;
}

// The pixels the drops cover; the scene's texture and blend are set again afterwards.
Coverage drop_coverage(Scene& s, const std::vector<D3DTLVERTEX>& tris) {
  const Coverage covered = covered_pixels(s, [&](D3DCOLOR c) {
    std::vector<D3DTLVERTEX> counted = tris;
    for (auto& v : counted) v.color = c;
    s.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, counted.data(), static_cast<uint32_t>(tris.size()), 0);
  });
  s.device->SetTexture(0, s.texture);
  s.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  s.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  return covered;
}

// The drops, each its own draw call as the weather drawers do (the goal), or without their texture,
// or all in one call: the two variants show what the texels and the calls cost.
enum class Drops { Textured, Untextured, OneCall };
void draw_drops(benchmark::State& state, Drops kind) {
  const gh2bench::RenderThreads threads(state);
  Scene s;
  const std::vector<D3DTLVERTEX> tris = drops();
  const Coverage covered = drop_coverage(s, tris);
  if (kind == Drops::Untextured) s.device->SetTexture(0, nullptr);
  const int calls = kind == Drops::OneCall ? 1 : 1500, each = 4500 / calls;
  double total = 0;
  int64_t n = 0;
  CallerTime caller;
  for (auto _ : state) {
    auto t0 = Clock::now();
    caller.begin();
    s.device->BeginScene();
    for (int i = 0; i < calls; ++i)
      s.device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, &tris[static_cast<size_t>(i * each)],
                              static_cast<uint32_t>(each), D3DDP_WAIT);
    s.device->EndScene();
    benchmark::ClobberMemory();
    caller.end();
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    ++n;
  }
  caller.report(state, "drops", n);
  report(state, total / static_cast<double>(n), covered);
}
void BM_SmallTriangles1500(benchmark::State& state) { draw_drops(state, Drops::Textured); }
void BM_SmallTrianglesUntextured1500(benchmark::State& state) { draw_drops(state, Drops::Untextured); }
void BM_SmallTrianglesOneCall1500(benchmark::State& state) { draw_drops(state, Drops::OneCall); }
BENCHMARK(BM_SmallTriangles1500)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallTrianglesUntextured1500)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallTrianglesOneCall1500)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

// A full-screen quad whose texture is shrunk as the drops' is: the texel rate of the device's longest
// rows. The counter "drops" is what as many pixels as the drops cover cost at this rate, in plain
// copies of that many pixels.
void BM_ShrunkBilinearQuad(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  Scene s;
  const size_t dropPixels = drop_coverage(s, drops()).pixels;
  const double seconds = full_screen_quad_seconds(state, s, kW * 23.0f / 256, kH * 13.0f / 256, "shrunk quad");
  report(state, seconds, Coverage{kScreenPixels, {{0, kScreenPixels}}});
  state.counters["drops"] =
      seconds * static_cast<double>(dropPixels) / static_cast<double>(kScreenPixels) / copy_seconds(dropPixels);
}
BENCHMARK(BM_ShrunkBilinearQuad)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

// A rippled grid of quads in one indexed call, each vertex with its own lit colour and depth, the
// texture point-sampled and modulated, opaque, depth-tested and written.
struct Grid {
  int cols, rows;
  float x0, y0, dx, dy;    // the first vertex and the spacing in pixels
  float rippleX, rippleY;  // how far vertices sway off the grid, in pixels
  float texCols, texRows;  // grid cells a texture repeat spans
};

void draw_z_tested_grid(benchmark::State& state, const Grid& g) {
  const gh2bench::RenderThreads threads(state);
  Scene s(true);
  std::vector<D3DTLVERTEX> verts;
  for (int r = 0; r <= g.rows; ++r)
    for (int c = 0; c <= g.cols; ++c) {
      const float x = g.x0 + c * g.dx + g.rippleX * std::sin(r * 0.9f);
      const float y = g.y0 + r * g.dy + g.rippleY * std::cos(c * 0.7f);
      const auto shade = static_cast<uint32_t>(96 + (c * 37 + r * 53) % 160);
      D3DTLVERTEX v =
          tl(x, y, c / g.texCols, r / g.texRows, 0xFF000000u | shade << 16 | (255 - shade) << 8 | (shade / 2));
      v.sz = 0.3f + 0.02f * static_cast<float>((c * 7 + r * 3) % 20);
      verts.push_back(v);
    }
  std::vector<uint16_t> idx;
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      const auto a = static_cast<uint16_t>(r * (g.cols + 1) + c), b = static_cast<uint16_t>(a + 1);
      const auto d = static_cast<uint16_t>(a + g.cols + 1), e = static_cast<uint16_t>(d + 1);
      idx.insert(idx.end(), {a, b, d, b, e, d});
    }
  auto draw = [&](const std::vector<D3DTLVERTEX>& v) {
    s.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v.data(), static_cast<uint32_t>(v.size()),
                                   idx.data(), static_cast<uint32_t>(idx.size()), D3DDP_WAIT);
  };
  const Coverage covered = covered_pixels(s, [&](D3DCOLOR c) {
    std::vector<D3DTLVERTEX> counted = verts;
    for (auto& v : counted) v.color = c;
    draw(counted);
  });
  s.device->SetTexture(0, s.texture);
  s.device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_NEAREST);
  s.device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_NEAREST);
  s.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
  s.device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
  s.device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 1);
  s.device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
  const D3DRECT all{0, 0, kW, kH};
  double total = 0;
  int64_t n = 0;
  CallerTime caller;
  for (auto _ : state) {
    s.device->ClearViewport(*s.viewport, 1, &all, D3DCLEAR_ZBUFFER, 0, 1.0f);
    auto t0 = Clock::now();
    caller.begin();
    s.device->BeginScene();
    draw(verts);
    s.device->EndScene();
    benchmark::ClobberMemory();
    caller.end();
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    ++n;
  }
  caller.report(state, "mesh", n);
  report(state, total / static_cast<double>(n), covered);
}

// A model's worth of faces: 25 × 10 quads, 500 triangles of about 120 pixels.
void BM_ZTestedGouraudMesh500(benchmark::State& state) {
  draw_z_tested_grid(state, Grid{25, 10, 300, 200, 13, 19, 3, 2, 8, 4});
}
BENCHMARK(BM_ZTestedGouraudMesh500)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

// A distant model's faces: 100 × 100 quads, 20000 triangles of about 5 pixels.
void BM_TinyZTestedMesh20000(benchmark::State& state) {
  draw_z_tested_grid(state, Grid{100, 100, 200, 100, 3.3f, 3.1f, 0.7f, 0.6f, 32, 32});
}
BENCHMARK(BM_TinyZTestedMesh20000)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

// 2000 glyphs of 12 × 14 pixels from the cells of one 256 × 256 glyph texture, each a strip of two
// triangles in its own draw call as the texture font draws them (texels modulated by the text
// colour, alpha-blended, drawn 1:1), against the same glyphs as 2D sprites of literal runs blended
// at half strength (goal: at most 3 times the sprites' time). The counter "sprites" is that ratio.
constexpr int kGlyphW = 12, kGlyphH = 14, kGlyphs = 2000, kGlyphCols = 80;

std::vector<uint8_t> glyph_sprite() {
  std::vector<uint8_t> s;
  auto put16 = [&](int v) {
    s.push_back(static_cast<uint8_t>(v & 0xff));
    s.push_back(static_cast<uint8_t>(v >> 8));
  };
  put16(kGlyphW);
  put16(kGlyphH);
  s.insert(s.end(), 4, 0);
  s.push_back(4);  // palette bank
  s.insert(s.end(), 7, 0);
  for (int y = 0; y < kGlyphH; ++y) {
    put16(2 + kGlyphW);
    s.push_back(0x80 | kGlyphW);  // a literal run of the whole row
    s.push_back(7);               // blended at half strength
    for (int x = 0; x < kGlyphW; ++x) s.push_back(static_cast<uint8_t>((x * 29 + y * 13) & 0xfe));
  }
  return s;
}

void BM_GlyphQuads2000(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  Scene s;
  // The glyph cells: white texels whose alpha draws a pattern.
  TextureLock lock;
  s.texture->Lock(&lock);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const auto t = static_cast<uint16_t>(((x * 3 + y * 5) % 16) << 12 | 0x0FFF);
      std::memcpy(lock.pixels + y * lock.pitch + x * 2, &t, 2);
    }
  s.texture->Unlock();
  s.device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_NEAREST);
  s.device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_NEAREST);
  std::vector<D3DTLVERTEX> quads;
  for (int i = 0; i < kGlyphs; ++i) {
    const auto x = static_cast<float>(10 + (i % kGlyphCols) * kGlyphW),
               y = static_cast<float>(10 + (i / kGlyphCols) * 16);
    const float u = static_cast<float>((i % 92) % 16 * 16) / 256.0f,
                v = static_cast<float>((i % 92) / 16 * 16) / 256.0f;
    const float du = kGlyphW / 256.0f, dv = kGlyphH / 256.0f;
    for (const auto& [ox, oy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
      quads.push_back(tl(x + static_cast<float>(ox * kGlyphW), y + static_cast<float>(oy * kGlyphH), u + ox * du,
                         v + oy * dv, 0xFFE0C040u));
  }
  // The same glyphs as sprites, drawn into the same frame.
  set_colour_format_words(0xf800, 0x07e0, 0x001f);
  build_colour_level_tables(1);
  for (size_t i = 0; i < std::size(paletteBanks); ++i) paletteBanks[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
  set_render_target(s.surface->pixels(), s.surface->pitch(), kW, kH);
  const std::vector<uint8_t> sprite = glyph_sprite();
  auto sprite_seconds = [&] {
    const int reps = 20;
    auto t0 = Clock::now();
    for (int r = 0; r < reps; ++r) {
      for (int i = 0; i < kGlyphs; ++i)
        walk_sprite<DefaultSpriteRuns<true>, RunChecks::on>(10 + (i % kGlyphCols) * kGlyphW, 10 + (i / kGlyphCols) * 16,
                                                            as_sprite(sprite.data()), 0);
      benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - t0).count() / reps;
  };
  double total = 0;
  int64_t n = 0;
  CallerTime caller;
  for (auto _ : state) {
    auto t0 = Clock::now();
    caller.begin();
    s.device->BeginScene();
    for (int i = 0; i < kGlyphs; ++i)
      s.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, &quads[static_cast<size_t>(i) * 4], 4, D3DDP_WAIT);
    s.device->EndScene();
    benchmark::ClobberMemory();
    caller.end();
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    ++n;
  }
  caller.report(state, "glyphs", n);
  const double draw = total / static_cast<double>(n);
  state.counters["sprites"] = draw / sprite_seconds();
  state.counters["copies"] = draw / copy_seconds(static_cast<size_t>(kGlyphs) * kGlyphW * kGlyphH);
  reset_render_target();
}
BENCHMARK(BM_GlyphQuads2000)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

// Ten glow strips along lightning bolts at different angles (about 1.1 M pixels): a 64 × 64 glow
// on a colour-keyed black ground, bilinear, modulated by the glow colour and added to the frame.
void BM_RotatedGlowStrips10(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  Scene s;
  Texture* glow = nullptr;
  create_texture(64, 64, pixel_format_of(TexFormat::Argb4444), &glow);
  TextureLock lock;
  glow->Lock(&lock);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double r = std::hypot(x - 31.5, y - 31.5);
      const int level = r < 28 ? static_cast<int>(15 * (1 - r / 28)) : 0;
      const auto t = static_cast<uint16_t>(level == 0 ? 0 : 0xF000 | level << 8 | level << 4 | level);
      std::memcpy(lock.pixels + y * lock.pitch + x * 2, &t, 2);
    }
  glow->Unlock();
  glow->SetColorKey(0, 0);
  std::vector<D3DTLVERTEX> strips;
  for (int i = 0; i < 10; ++i) {
    const float theta = 0.3f + 0.61f * static_cast<float>(i), c = std::cos(theta), sn = std::sin(theta);
    const float x0 = 512 + 60 * c, y0 = 384 + 40 * sn, l = 3.2f;
    const float along[6] = {-30, -30, 30, 30, 90, 90}, across[6] = {30, -30, 30, -30, 30, -30};
    const float uv[6][2] = {{0, 0.5f}, {0, 0}, {0.5f, 0.5f}, {0.5f, 0}, {1, 0.5f}, {1, 0}};
    for (int k = 0; k < 6; ++k) {
      const float a = along[k] * l, b = across[k] * l;
      strips.push_back(tl(x0 + a * c - b * sn, y0 + a * sn + b * c, uv[k][0], uv[k][1], 0xFF60A0FFu));
    }
  }
  auto draw = [&](const std::vector<D3DTLVERTEX>& v) {
    for (int i = 0; i < 10; ++i)
      s.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, &v[static_cast<size_t>(i) * 6], 6, D3DDP_WAIT);
  };
  const Coverage covered = covered_pixels(s, [&](D3DCOLOR c) {
    std::vector<D3DTLVERTEX> counted = strips;
    for (auto& v : counted) v.color = c;
    draw(counted);
  });
  s.device->SetTexture(0, glow);
  double total = 0;
  int64_t n = 0;
  CallerTime caller;
  for (auto _ : state) {
    auto t0 = Clock::now();
    caller.begin();
    s.device->BeginScene();
    draw(strips);
    s.device->EndScene();
    benchmark::ClobberMemory();
    caller.end();
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    ++n;
  }
  caller.report(state, "glow strips", n);
  s.device->SetTexture(0, nullptr);
  release_texture(glow);
  report(state, total / static_cast<double>(n), covered);
}
BENCHMARK(BM_RotatedGlowStrips10)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

// The console output plus, at the end, each draw's median of both ratios over the repetitions.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      const std::string name = r.run_name.function_name + "/" + r.run_name.args;
      if (samples_.find(name) == samples_.end()) order_.push_back(name);
      for (const char* c : {"copies", "placed", "sprites", "drops"})
        if (auto it = r.counters.find(c); it != r.counters.end()) samples_[name][c].push_back(it->second.value);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::sort(order_.begin(), order_.end());
    std::printf("\nMedians of the repetitions:\n%-46s %10s %10s %10s %10s\n", "draw", "copies", "placed", "sprites",
                "drops");
    for (const std::string& name : order_)
      std::printf("%-46s %10.1f %10.1f %10.1f %10.1f\n", name.c_str(), gh2bench::median(samples_[name]["copies"]),
                  gh2bench::median(samples_[name]["placed"]), gh2bench::median(samples_[name]["sprites"]),
                  gh2bench::median(samples_[name]["drops"]));
  }

 private:
  std::vector<std::string> order_;
  std::map<std::string, std::map<std::string, std::vector<double>>> samples_;
};

}  // namespace

int main(int argc, char** argv) {
  SummaryReporter reporter;
  return gh2bench::run_interleaved(argc, argv, 7, reporter);
}
