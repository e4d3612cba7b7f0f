// The drawing calls of the main pass and the model effects, gathered in one file so that the
// view's main-pass tests can put recorders in their place: sprite rows and the two overlay sprite
// drawers, the texture lookups, the 3D drawers, the model table's colour and flag words, the light
// map, the effect camera and the troop state change. Each forwards to its library unchanged.
#pragma once

#include <cstdint>

#include "gfx3d/sprite_quad.h"
#include "platform/d3d/d3d_types.h"
#include "platform/d3d/texture.h"
#include "render/blit/rle_sprite.h"

// Sprites (software; the caller has closed the 3D pass).
void call_sprite(int row, const RleSprite* sprite, int32_t x, int32_t y, uint32_t param, bool secondHalf);
void call_sprite_tinted(int32_t x, int32_t y, const RleSprite* sprite, uint32_t tint);
void call_sprite_recoloured(int32_t x, int32_t y, const RleSprite* sprite, uint32_t colour);

// Textures: a graphic of the texture cache (the graphic's width and height, 0 when missing) and a
// slot of textureSlots; null when missing.
plat::d3d::Texture* call_cache_texture(int32_t id, int32_t* width, int32_t* height);
plat::d3d::Texture* call_slot_texture(int32_t slot);

// 3D drawers (each opens the 3D pass when it is closed).
void call_textured_quad(int left, int top, int right, int bottom, plat::d3d::Texture* texture, int blend,
                        uint32_t colour, int shear);
void call_scrolling_quad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                         plat::d3d::Texture* texture, uint32_t alphas);
void call_ray_ring(int32_t x, int32_t y, int32_t step);
// draw_model_at with offsets (0, 0, z).
void call_model(int x, int y, float z, const plat::d3d::D3DMATRIX& world, float scale, int model, int variant);
// spriteQuad drawn by draw_small_mesh at (x, y) with both windings.
void call_sprite_quad(int32_t x, int32_t y, uint16_t colour, const SmallMeshState& state);

// The model table: a missing model takes no colour or flags and has flags 0.
void call_set_model_colour(int model, uint32_t argb);
uint32_t call_model_flags(int model);
void call_set_model_flags(int model, uint32_t flags);

// The effect camera: eye (0, 0, -12) looking at the origin, set as the device's view transform.
void call_effect_camera();

void call_light_bitmap(int32_t width, int32_t height, const uint8_t* bitmap, int32_t scale, int32_t x, int32_t y);

// set_troop_state.
int call_set_troop_state(int troop, int state, int actor);
