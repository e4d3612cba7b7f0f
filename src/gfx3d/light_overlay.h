// The light map laid over the finished frame, and the full-screen textured quad of the frame end.
//
// On the Direct3D path (d3dMode 4, renderOptions without RO_FRAME_BUFFER and RO_NO_3D) the map
// becomes the alpha of the 128 x 128 overlay texture (textureSlots[999], `lightSurface`): black
// whose opacity follows the darkness, stretched over the view with linear filtering. In software
// the frame's pixels are darkened in five steps, one light cell for each group of 8 pixels.
#pragma once

#include <cstdint>

#include "platform/d3d/texture.h"

// The overlay texture's surface; null while the models are not loaded.
extern plat::d3d::Texture* lightSurface;
// The texture offset of draw_fullscreen_quad; it drifts with game time.
extern float overlayScrollU, overlayScrollV;

// Nothing when bit 0 of the fog-of-war word is set (gfx3dHooks.fogOfWar). The arguments are not read.
void draw_light_map_overlay(int32_t scrollX, int32_t scrollY);
// Darkens the render target's rows by the light map: brightness <= 52 black, <= 104 a quarter,
// <= 156 a half, <= 206 three quarters, above unchanged. Only the cells of the map are read: rows
// beyond 768 and pixels beyond 1024 stay as they are.
void darken_by_light_map(const uint8_t* map);
// The map's brightness into the alpha of 16-bit overlay texels (alpha 15 − b / 16, colour kept;
// a texel with colour stays at least alpha 3), row by row with the lock's pitch.
void light_map_to_texels16(const uint8_t* map, const plat::d3d::TextureLock& lock);
// One-byte texels: 8 grey levels of the brightness, the surface's bytes in order.
void light_map_to_texels8(const uint8_t* map, const plat::d3d::TextureLock& lock);

// A textured quad over the whole view, the texture turned by a quarter, offset by the scroll
// values: mode 0 (or no texture) additive, mode 1 alpha blended by texture alpha x diffuse, other
// modes keep the blend state. Drawn only on the Direct3D path; with a texture the scroll values
// advance by passTicks on both paths. The first three arguments are not read.
void draw_fullscreen_quad(int32_t scrollX, int32_t scrollY, int32_t, uint32_t colour, plat::d3d::Texture* texture,
                          int32_t mode);

// The quad and the scroll values back to their start.
void reset_light_overlay();
