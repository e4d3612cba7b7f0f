// From the lens flares to the hover text, in one 3D pass: lens flares, rain and snow by the weather
// flags, the storm shade (or on a thunder frame the additive flash with one thunder sound), the
// light-map overlay unless the frame is in full daylight with a white ambient colour and no
// darkened cell, the facing arrow in battle, and the hover text next to the mouse.
#include "base/shared_flags.h"
#include "core/ambient_sounds.h"
#include "display/hooks.h"
#include "gfx3d/texture_font.h"
#include "platform/sys/crt_rand.h"
#include "view/frame_end.h"
#include "view/frame_end_calls.h"
#include "view/frame_state.h"
#include "view/late_pass_calls.h"
#include "view/main_pass_calls.h"

namespace {

constexpr uint32_t kRain = 0x2, kSnow = 0x8;
constexpr int kShadeTexture = 34;
constexpr uint32_t kWhite = 0xFFFFFFFF;

void thunder_sound() {
  const int32_t first = ambientFirst[AMBIENT_THUNDER], count = ambientCount[AMBIENT_THUNDER];
  if (count <= 0) return;
  const int32_t entry = count <= 1 ? first : first + plat::rand() % count;
  if (entry < 0 || entry >= MAX_AMBIENT_SOUNDS || ambientSounds[entry].data == nullptr) return;
  const AmbientSound& s = ambientSounds[entry];
  call_effect_sound(s.data, s.size, s.volume);
}

// A thunder frame comes by chance once in 31 drawn frames while it rains under a dark shade.
void storm(const WeatherWords& w) {
  if (w.shade == 0) return;
  const bool thunder = (w.shade & 0xFF) > 128 && (w.flags & kRain) != 0 && plat::rand() % 31 == 1;
  if (thunder) thunder_sound();
  call_fullscreen_quad(frameScrollX, frameScrollY, static_cast<uint32_t>(w.shade), call_slot_texture(kShadeTexture),
                       thunder ? 0 : 1);
}

void hover_text() {
  if (hoverText == nullptr) return;
  CTextureFont& font = textFonts[0];
  font.SetBlendMode(1);
  font.SetScale(130.0f, 140.0f);
  call_hover_text(displayHooks.viewMouse[0] + 15, displayHooks.viewMouse[1] - 20, hoverText);
}

}  // namespace

void draw_weather_and_light() {
  call_lens_flares();
  call_open_3d_pass();
  const WeatherWords w = call_weather();
  if ((w.flags & kRain) != 0) call_rain(frameScrollX, frameScrollY);
  if ((w.flags & kSnow) != 0) call_snow(frameScrollX, frameScrollY);
  storm(w);
  if (plat::flags_test(uiFlags, UF_DARKNESS) || darkCellCount != 0 || w.ambient != kWhite)
    call_light_overlay(frameScrollX, frameScrollY);
  if (gameMode.load() == GM_BATTLE) call_facing_arrow();
  hover_text();
}
