// Speed of the 3D engine's drawers on the display's software device, against a plain copy of a
// 1024 × 768 16-bit frame in the same run (the counter "copies"): a keyframed mesh of 1000
// triangles with its shadow drawn 20 times through draw_model_at (goal: at most 10 copies), 200
// alpha-blended 64 × 64 quads and 20 beams (goal: at most 6), and 500 characters of text (goal:
// at most 3); each with the device on 1, 2, 4 and all of the machine's threads (the argument
// "threads"), timed by the wall clock.
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/game_clock.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/matrix_math.h"
#include "gfx3d/mesh.h"
#include "gfx3d/model_draw.h"
#include "gfx3d/models.h"
#include "gfx3d/projection.h"
#include "gfx3d/texture.h"
#include "gfx3d/texture_font.h"
#include "platform/gdi/gdi.h"
#include "support/pass_copies.h"
#include "support/render_threads.h"
#include "support/soft_display.h"

using namespace plat::d3d;

namespace {

constexpr int kW = 1024, kH = 768;

// The benchmarks' display with the projection the drawers expect.
struct Display : gh2bench::SoftDisplay {
  Display() : SoftDisplay(kW, kH) { projectionMatrix = projection_matrix(2.0f, 50.0f, 1.042f); }
};

template <typename Draw>
void measure(benchmark::State& state, Display& d, Draw draw) {
  gh2bench::measure_pass_copies(state, d.ok, kW, kH, draw);
}

// A rippled grid of 25 × 20 quads (1000 triangles) in two keyframes, with shadow, z test and culling.
CMesh3D* grid_model() {
  auto* m = new CMesh3D(nullptr, nullptr, 0.0f);
  const int cols = 26, rows = 21;
  m->vertexCount = cols * rows;
  m->indexCount = 25 * 20 * 6;
  m->vertices = m->AllocVertices(m->vertexCount);
  m->indices = m->AllocIndices(m->indexCount);
  m->keyframeCount = 2;
  for (int k = 0; k < 2; ++k) {
    m->keyVertices[k] = m->AllocVertices(m->vertexCount);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        D3DVERTEX& v = m->keyVertices[k][r * cols + c];
        v.x = static_cast<float>(c) / 12.5f - 1;
        v.y = static_cast<float>(r) / 10.0f - 1;
        v.z = 0.1f * static_cast<float>(((r + c + k) % 3) - 1);
        v.nz = -1;
      }
  }
  int i = 0;
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 25; ++c) {
      const auto a = static_cast<uint16_t>(r * cols + c);
      const uint16_t quad[6] = {a,
                                static_cast<uint16_t>(a + 1),
                                static_cast<uint16_t>(a + cols),
                                static_cast<uint16_t>(a + 1),
                                static_cast<uint16_t>(a + cols + 1),
                                static_cast<uint16_t>(a + cols)};
      for (uint16_t q : quad) m->indices[i++] = q;
    }
  m->SetFlags(F_Schadow | F_Zbuff);
  return m;
}

void BM_KeyframedMeshWithShadow20(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  Display d;
  models[0] = grid_model();
  measure(state, d, [] {
    for (int i = 0; i < 20; ++i) {
      models[0]->SetFrameTime(10);
      draw_model_at(100 + (i % 5) * 200, 150 + (i / 5) * 150, 0, 0, 0, nullptr, 1.0f, 0, 0);
    }
  });
}
BENCHMARK(BM_KeyframedMeshWithShadow20)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

void BM_AlphaQuads200AndBeams20(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  Display d;
  Texture* t = nullptr;
  create_texture(64, 64, pixel_format_of(TexFormat::Argb4444), &t);
  TextureLock lock;
  t->Lock(&lock);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const auto v = static_cast<uint16_t>(((x ^ y) & 15) << 12 | 0x0F84);
      std::memcpy(lock.pixels + y * lock.pitch + x * 2, &v, 2);
    }
  t->Unlock();
  measure(state, d, [t] {
    for (int i = 0; i < 200; ++i) {
      const int x = (i * 37) % (kW - 64), y = (i * 53) % (kH - 64);
      draw_textured_quad(x, y, x + 64, y + 64, t, kBlendAlpha, 0xFFFFFFFF, 0);
    }
    for (int i = 0; i < 20; ++i) draw_beam(20, 30 + 35 * i, kW - 20, 60 + 30 * i, 0xFFFF8000, 0xFF0080FF, 6.0f);
  });
  release_texture(t);
}
BENCHMARK(BM_AlphaQuads200AndBeams20)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

void BM_Text500Characters(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  Display d;
  CTexture glyphs;
  Texture* t = nullptr;
  create_texture(256, 256, pixel_format_of(TexFormat::Argb4444), &t);
  glyphs.texture = glyphs.surface = t;
  plat::gdi::HFONT font = plat::gdi::create_font("Liberation Sans", -16);
  CTextureFont& f = textFonts[0];
  if (d.ok) f.Build(&glyphs, font, d.driver->getOffscreen(), d.driver->getD3DDevice());
  f.SetBlendMode(1);
  f.SetColour(0xFF000000);
  f.SetScale(100, 100);
  const std::string line = "Die Truppen erreichen den Fluss bei Sonnenaufgang, 1234567890!";  // 62 characters
  measure(state, d, [&] {
    begin_3d_pass();  // text is drawn inside a pass its caller opened
    for (int i = 0; i < 8; ++i) f.DrawText(10, 10 + 14 * i, line.c_str());
    f.DrawText(10, 130, "Ende");
  });
  glyphs.Release();
  plat::gdi::DeleteObject(font);
}
BENCHMARK(BM_Text500Characters)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
