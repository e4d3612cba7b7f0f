// The drawing calls of the effect pass that main_pass_calls.h and late_pass_calls.h do not cover,
// gathered in one file so that the view's tests can put recorders in their place: lightning, light
// lines, lens flares, beams, models at screen positions with offsets, the particle and creature
// drawers, a model's frame time and the device of the direct quads. Each forwards unchanged.
#pragma once

#include <cstdint>

#include "battle/control/particle_pool.h"
#include "platform/d3d/d3d_types.h"
#include "platform/d3d/device.h"

int32_t call_start_lightning(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness, int32_t spread,
                             uint32_t seed);
void call_draw_lightning(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t count, int32_t colourIndex,
                         uint32_t glow);
void call_light_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void call_light_hex_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t scrollX, int32_t scrollY,
                         const uint8_t* visibility);
void call_flare_source(int32_t x, int32_t y);
void call_beam(int x0, int y0, int x1, int y1, uint32_t colour0, uint32_t colour1, float halfWidth);
void call_model_at(int x, int y, float offsetX, float offsetY, float offsetZ, const plat::d3d::D3DMATRIX& world,
                   float scale, int model);
void call_set_model_frame_time(int model, int32_t time);

// The particle drawers, by the effect kind's choice.
enum class EffectParticles { sparks, mesh, heightScaled, heightScaledLive, grey, textured, quads };
void call_effect_particles(EffectParticles which, const Particle* particles, int count, int x, int y);
void call_segment_beam(int x0, int y0, int x1, int y1, int scrollX, int scrollY, float scale);
// draw_vultures (45), draw_birds (48), draw_bats (56), draw_effect_58, draw_effect_59.
void call_creatures(int kind, int x, int y, int slot);

// The display driver's device, null without one.
plat::d3d::Device* call_effect_device();
