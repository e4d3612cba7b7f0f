// The battle of the battle-frame benchmarks: the demo data set's 100 x 100 level "1_1.gh2" (hex
// ground of every terrain, objects, both realms' armies of 64 figures each in their colours, the
// model list's meshes and textures), loaded by the game's own level loader from the set that the
// build writes once into its folder, with a selection, 40 live effect slots (bolts, particle
// clouds, models), rain and a night light map, drawn at 1024 x 768 in 5-6-5 on the software path
// or on the Direct3D path of the display's software device.
#pragma once

#include <time.h>

#include "soft_display.h"

#include <cstdio>
#include <filesystem>

#include "base/shared_flags.h"
#include "battle/control/particle_pool.h"
#include "battle/control/world_clock.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/troop_tables.h"
#include "battlegen/battle_start.h"
#include "battlegen/frame_harness.h"
#include "core/init_globals.h"
#include "display/hooks.h"
#include "gfx3d/gfx3d_inputs.h"
#include "gfx3d/hooks.h"
#include "gfx3d/model_list.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/crt_rand.h"
#include "platform/sys/paths.h"
#include "programs/gh2/wire_hooks.h"
#include "render/primitives/primitives_init.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace gh2bench {

constexpr int32_t kX = 1800, kY = 1350;  // the view's top-left in map pixels: both armies in sight
constexpr int kSlots = 40, kParticles = 24;
constexpr int kRegiments = 16;  // troops of the level, owners of the effect slots
constexpr const char* kLevel = "c:\\gh2\\gh2level\\1_1.gh2";

// The time this thread has run, so that waiting for a core on a busy machine counts for nothing.
inline double thread_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The game's start-up without its window and display (the benchmark brings its own): the wiring,
// then the data folders and the unit archive of the set's settings store.
// The demo data set's folder, which the build gives relative to the benchmark's own folder.
inline std::filesystem::path demodata_home() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / GH2_DEMODATA_HOME).lexically_normal();
}

struct GameStart {
  bool ok = false;
  GameStart() {
    plat::set_gh2_home(demodata_home());
    wire_game_hooks();
    ok = init_globals() != 0;
  }
};

struct Scene {
  GameStart start;  // first: the display and the harness set the mode over the wired start state
  gh2bench::SoftDisplay display{1024, 768};
  battlegen::FrameHarness harness;
  Particle* particles = nullptr;

  Scene() {
    dxDispDev = nullptr;
    // The level in the mode's pixel format, as the game loads it after the mode is set.
    init_alpha_primitives(565);
    if (!start.ok || !battlegen::start_level_battle(kLevel, battlegen::StartOptions{}))
      std::fprintf(stderr, "the demo level %s could not be loaded from %s\n", kLevel, demodata_home().c_str());
    battlegen::enter_battle_mode();
    selectedTroop = 3;
    activeTroop = 3;
    targetTroop = 12;
    gameMode = GM_BATTLE;
    plat::flags_set(renderOptions, RO_OPTION_BIT2);
    plat::flags_set(uiFlags, UF_DARKNESS);
    worldClock.SetTimeOfDay(23, 0);
    worldClock.ambient = 0x40404040;
    worldClock.SetRain(400, 400, 0, 0, 0);
    worldClock.weatherFlags |= 2;
    // The rain falls from the world clock's arrays, as the game wires them.
    gfx3dHooks.precipitation = [] { return worldClock.GetPrecipitation(); };
    gfx3dHooks.precipitationArrays = [](PrecipitationArrays* out) {
      *out = PrecipitationArrays{worldClock.particleX, worldClock.particleHeight, worldClock.particleY,
                                 worldClock.particleKind};
      return true;
    };
    // The mode's 3D resources as the game loads them: the light-map overlay, glow, shade and
    // weather textures and the set's meshes.
    if (display.ok) {
      dxDispDev = display.driver;
      load_models();
      dxDispDev = nullptr;
    }
    particles = static_cast<Particle*>(alloc_particles(nullptr, 0, kSlots * kParticles * sizeof(Particle)));
    fill_slots();
    groundDirty = GD_REDRAW_ALL;
    harness.draw(kX, kY);
  }
  // Bolts (freed after their frame), particle clouds and models over the view.
  void fill_slots() {
    static const int kinds[] = {6, 13, 22, 28};
    for (int i = 0; i < kSlots; ++i) {
      EffectSlot& s = effectSlots[i];
      s = EffectSlot{};
      s.x = static_cast<int16_t>(kX + 60 + (i % 8) * 120);
      s.y = static_cast<int16_t>(kY + 60 + (i / 8) * 130);
      s.step = 5, s.length = 4, s.owner = static_cast<int16_t>(i % kRegiments);
      s.distX = static_cast<int16_t>(s.x.get() + 80), s.distY = static_cast<int16_t>(s.y.get() + 40);
      s.accumulator = 10, s.arcA = 1, s.arcB = 2, s.launchHeight = kParticles;
      Particle* p = particles != nullptr ? particles + i * kParticles : nullptr;
      for (int k = 0; p != nullptr && k < kParticles; ++k) {
        p[k] = Particle{};
        p[k].x = static_cast<int16_t>(k * 7 - 80), p[k].y = static_cast<int16_t>(k * 3), p[k].z = 40;
        p[k].life = 20;
      }
      s.picture = p != nullptr ? static_cast<int32_t>(plat::to_addr32(p)) : 0;
      s.kind = kinds[i % 4];
    }
  }
  // One frame on the chosen path: into the harness's frame in software, or into the software
  // device's locked back buffer with the Direct3D passes, as render_frame does.
  void draw(bool direct3d, int32_t x, int32_t y) {
    if (!direct3d) {
      dxDispDev = nullptr;
      d3dMode = 0;
      harness.draw(x, y);
      return;
    }
    dxDispDev = display.driver;
    d3dMode = 4;
    displayHooks.viewScroll[0] = x, displayHooks.viewScroll[1] = y;
    plat::dd::LockInfo lock;
    if (display.driver->lockBack(&lock) == 0) {
      render_view(lock.pitch, 1024, 768, lock.pixels);
      display.driver->unlockBack();
    }
    dxDispDev = nullptr;
  }
};

inline Scene& scene() {
  static Scene s;
  return s;
}

}  // namespace gh2bench
