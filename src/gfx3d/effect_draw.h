// The protocol every screen-space effect drawer follows: open the 3D pass when it is not open (and
// leave it open), take the display driver's device, set no material, linear filtering, no z test,
// no culling, colour keying and alpha blending on with the drawer's blend factors, draw
// pre-transformed vertices with wait | do-not-update-extents | do-not-light, and leave texture
// stage 0 in effectDrawState: colour = texture × diffuse, alpha = the texture's.
#pragma once

#include <cstdint>

#include "platform/d3d/d3d_types.h"
#include "platform/d3d/device.h"

// The stage-0 state every effect drawer leaves behind.
struct EffectStageState {
  uint32_t colourOp, colourArg1, colourArg2, alphaOp, alphaArg1;
};
extern const EffectStageState effectDrawState;

// Blend modes of the screen quads.
enum EffectBlend : int { kBlendOpaque = 0, kBlendAlpha = 1, kBlendAdditive = 2 };

constexpr uint32_t kEffectDrawFlags =
    plat::d3d::D3DDP_WAIT | plat::d3d::D3DDP_DONOTUPDATEEXTENTS | plat::d3d::D3DDP_DONOTLIGHT;

// Opens the 3D pass when needed and returns the driver's device (null without a driver or device).
plat::d3d::Device* effect_device();
// The common states of the protocol; blend picks the factors (opaque: blending and keying off).
void set_effect_states(plat::d3d::Device* device, int blend);
// Stage 0 back to effectDrawState.
void restore_effect_draw_state(plat::d3d::Device* device);

// One textured quad: (left, bottom) takes texture (0, 0), (right, bottom) (1, 0), and the top
// corners, moved left by shear, (0, 1) and (1, 1). Colour −1 is white and leaves the texture as it
// is; any other colour is the diffuse of all corners (with blend 1 it also scales the alpha).
void draw_textured_quad(int left, int top, int right, int bottom, plat::d3d::Texture* texture, int blend,
                        uint32_t colour, int shear);
// A soft untextured strip from (x0, y0) to (x1, y1): the centre line carries the two colours, the
// edges halfWidth away fade to transparent. A beam of no length draws nothing.
void draw_beam(int x0, int y0, int x1, int y1, uint32_t colour0, uint32_t colour1, float halfWidth);

// The texture of a slot of textureSlots, or null.
plat::d3d::Texture* slot_texture(int slot);
