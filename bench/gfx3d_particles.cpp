// Speed of the frame's particle and queue drawers on the display's software device, each against
// a plain copy of a 1024 × 768 16-bit frame in the same run (the counter "copies"; goal: at most
// 10 each): 1500 rain drops, 1500 snow flakes, 1000 height-scaled particles, and a queue of 300
// troop markers with all their bars; each with the device on 1, 2, 4 and all of the machine's
// threads (the argument "threads"), timed by the wall clock.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "gfx3d/gfx3d_inputs.h"
#include "gfx3d/hooks.h"
#include "gfx3d/particle_drawers.h"
#include "gfx3d/precipitation.h"
#include "gfx3d/sprite_queue.h"
#include "gfx3d/texture.h"
#include "gfx3d/texture_cache.h"
#include "support/pass_copies.h"
#include "support/render_threads.h"
#include "support/soft_display.h"

using namespace plat::d3d;

namespace {

constexpr int kW = 1024, kH = 768;

// The benchmarks' display with one 16 × 16 texture in every slot and cache graphic the drawers use.
struct Display : gh2bench::SoftDisplay {
  Display() : SoftDisplay(kW, kH) {
    create_texture(16, 16, pixel_format_of(TexFormat::Argb4444), &texture);
    TextureLock lock;
    texture->Lock(&lock);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const auto v = static_cast<uint16_t>(((x * y) & 15) << 12 | 0x0C84);
        std::memcpy(lock.pixels + y * lock.pitch + x * 2, &v, 2);
      }
    texture->Unlock();
    for (int s : {33, 36, 37, 38, 39, 41, 42, 43, 44, 47, 48, 49}) textureSlots[s].texture = texture;
    const int entry = 4 * kCacheClassSize;  // 16 texels a side
    textureCache.entries[entry].texture = texture;
    textureCache.id[entry] = 1030;
  }
  ~Display() {
    end_3d_pass();
    for (CTexture& t : textureSlots) t.texture = t.surface = nullptr;
    for (CTexture& t : textureCache.entries) t.texture = t.surface = nullptr;
    release_texture(texture);
  }
  Texture* texture = nullptr;
};

template <typename Draw>
void measure(benchmark::State& state, Display& d, Draw draw) {
  gh2bench::measure_pass_copies(state, d.ok, kW, kH, draw);
}

// 1500 precipitation particles spread over the screen, falling from mid-height; refilled for
// every frame so that each frame draws them all.
struct Weather {
  int32_t x[kPrecipitationParticles], height[kPrecipitationParticles], y[kPrecipitationParticles];
  uint8_t kind[kPrecipitationParticles];
  void fill() {
    for (int i = 0; i < kPrecipitationParticles; ++i) {
      x[i] = (i * 613) % kW;
      y[i] = (i * 379) % kH;
      height[i] = 200 + i % 300;
      kind[i] = static_cast<uint8_t>(i % 4 == 0 ? 1 : 0);
    }
  }
};
Weather weather;

void use_weather() {
  weather.fill();
  gfx3dHooks.precipitation = [] { return kPrecipitationParticles; };
  gfx3dHooks.precipitationArrays = [](PrecipitationArrays* out) {
    *out = PrecipitationArrays{weather.x, weather.height, weather.y, weather.kind};
    return true;
  };
}

void BM_Rain1500(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  Display d;
  use_weather();
  measure(state, d, [] {
    weather.fill();
    draw_rain(0, 0, 0);
  });
}
BENCHMARK(BM_Rain1500)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

void BM_Snow1500(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  Display d;
  use_weather();
  measure(state, d, [] {
    weather.fill();
    draw_snow(0, 0, 0);
  });
}
BENCHMARK(BM_Snow1500)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

void BM_HeightScaledParticles1000(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  Display d;
  std::vector<Particle> ps(1000);
  for (int i = 0; i < 1000; ++i) {
    ps[static_cast<size_t>(i)].x = static_cast<int16_t>((i * 613) % kW);
    ps[static_cast<size_t>(i)].y = static_cast<int16_t>(i % 120);
    ps[static_cast<size_t>(i)].z = static_cast<int16_t>((i * 379) % kH);
    ps[static_cast<size_t>(i)].life = static_cast<int16_t>(1 + i % 50);
    ps[static_cast<size_t>(i)].colour = 0xC0FFC080;
  }
  measure(state, d, [&ps] { draw_height_scaled_particles(ps.data(), 1000, 0, 0, 0); });
}
BENCHMARK(BM_HeightScaledParticles1000)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

// 300 marker rows of one troop of 20 figures with every bar.
struct MarkerQueue {
  uint16_t type[300], aux[300], id[300];
  int16_t x[300], y[300];
};
MarkerQueue markers;

void BM_TroopMarkers300WithAllBars(benchmark::State& state) {
  const gh2bench::RenderThreads threads(state);
  Display d;
  Troop troop{};
  troop.hitPoints = 100;
  troop.staminaValue = 10;
  troop.reserved182[0] = 25;
  troop.reserved182[1] = 60;
  troop.rangedKind = 1;
  troop.troopClass = 36;
  troop.castTime = 60;
  Figure figs[20]{};
  FigureMotion motions[20]{};
  troops[1] = &troop;
  for (int f = 0; f < 20; ++f) {
    figs[f].hp = static_cast<int16_t>(5 * f);
    figures[100 + f] = &figs[f];
    figureMotions[100 + f] = &motions[f];
  }
  for (int i = 0; i < 300; ++i) {
    markers.type[i] = 3;
    markers.id[i] = 1;
    markers.aux[i] = static_cast<uint16_t>(100 + i % 20);
    markers.x[i] = static_cast<int16_t>(40 + (i * 613) % (kW - 80));
    markers.y[i] = static_cast<int16_t>(40 + (i * 379) % (kH - 80));
  }
  gfx3dHooks.spriteQueue = [](SpriteQueueView* out) {
    *out = SpriteQueueView{300, markers.type, markers.aux, markers.id, markers.x, markers.y};
    return true;
  };
  gfx3dHooks.troopEffectTimer = [](int) { return 200; };
  renderOptions = RO_OPTION_BIT2 | RO_OPTION_BIT3;
  measure(state, d, [] { draw_sprite_queue(); });
  renderOptions = 0;
  troops[1] = nullptr;
  for (int f = 0; f < 20; ++f) figures[100 + f] = nullptr, figureMotions[100 + f] = nullptr;
}
BENCHMARK(BM_TroopMarkers300WithAllBars)->Apply(gh2bench::thread_args)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
