// The calls of the frame end that the other passes' call files (main_pass_calls.h,
// late_pass_calls.h) do not cover, gathered in one file so that the view's tests can put recorders
// in their place: the cursor, the group preview, the weather and light drawers, the world clock's
// words, the thunder sound, the hover text, the goal progress, the message ticker, the back buffer
// and the frame copy, the glow strips' scene, and the interface drawers. Each forwards unchanged.
#pragma once

#include <cstdint>

#include "battle/control/gh2_schiri.h"
#include "platform/d3d/d3d_types.h"
#include "platform/d3d/texture.h"

void call_cursor(int32_t mode);
void call_group_preview(int32_t troop, int32_t scrollX, int32_t scrollY, int32_t col, int32_t row);

// Weather and light (Direct3D drawers).
void call_lens_flares();
void call_rain(int32_t scrollX, int32_t scrollY);  // mode 0
void call_snow(int32_t scrollX, int32_t scrollY);  // mode 0
void call_fullscreen_quad(int32_t scrollX, int32_t scrollY, uint32_t colour, plat::d3d::Texture* texture, int32_t mode);
void call_light_overlay(int32_t scrollX, int32_t scrollY);
void call_facing_arrow();

// The world clock's words for the frame.
struct WeatherWords {
  uint32_t flags;    // GetWeatherFlags
  int32_t shade;     // GetShade
  uint32_t ambient;  // GetAmbientColour
};
WeatherWords call_weather();
// play_effect_sound with pan 64 on any free channel, played once.
void call_effect_sound(const uint8_t* data, int32_t size, int32_t volume);

// CTextureFont::DrawOutlined of textFonts[0] in white with a black outline, in the font's state.
void call_hover_text(int32_t x, int32_t y, const char* text);
// The time goals of player 0: false unless the referee's time-goal flag is set and it filled them.
bool call_goal_progress(GoalProgressItem (&items)[kGoalSlots]);
void call_message_ticker();

// The back buffer: the lock's pixels and pitch, false when it cannot be locked.
bool call_lock_back(uint8_t** pixels, int32_t* pitch);
void call_unlock_back();
// copy_render_buffer into the locked back buffer.
void call_copy_frame(uint8_t* pixels, int32_t pitch, uint32_t bytes);
// The glow strips in a scene of their own on the driver's device (the back buffer unlocked):
// texture slot 35, additive, each strip one triangle strip of six pre-transformed vertices.
void call_glow_strips(const plat::d3d::D3DTLVERTEX (*strips)[6], int32_t count);

// Interface.
void call_troop_tooltip();
void call_minimap();
void call_order_preview(int32_t scrollX, int32_t scrollY);
void call_debug_overlay(int32_t pitch, int32_t width, int32_t height);
