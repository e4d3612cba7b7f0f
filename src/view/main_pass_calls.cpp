// Alone in its file: the view's main-pass tests record these calls in its place.
#include "view/main_pass_calls.h"

#include "battle/troops/troop_state.h"
#include "display/dxdriver.h"
#include "gfx3d/anim_quad.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/light_map.h"
#include "gfx3d/matrix_math.h"
#include "gfx3d/mesh.h"
#include "gfx3d/model_draw.h"
#include "gfx3d/models.h"
#include "gfx3d/ray_ring.h"
#include "gfx3d/small_mesh.h"
#include "gfx3d/texture_cache.h"
#include "render/blit/recoloured_sprite_drawer.h"
#include "render/blit/tinted_sprite_drawer.h"
#include "view/pass_sprites.h"

namespace {

// An index outside the table and an empty slot both come back as null, so the colour and flag
// calls below need a single test. call_model does not go through here and hands its index straight
// on.
CMesh3D* model_of(int model) { return model >= 0 && model < kModelCount ? models[model] : nullptr; }

}  // namespace

void call_sprite(int row, const RleSprite* sprite, int32_t x, int32_t y, uint32_t param, bool secondHalf) {
  draw_pass_sprite(row, sprite, x, y, param, secondHalf);
}

void call_sprite_tinted(int32_t x, int32_t y, const RleSprite* sprite, uint32_t tint) {
  // Null is dropped here because the outline code calls this drawer family directly; call_sprite
  // has no such test, and pass_sprite_now makes it beforehand.
  if (sprite != nullptr) draw_sprite_tinted(x, y, sprite, tint);
}

void call_sprite_recoloured(int32_t x, int32_t y, const RleSprite* sprite, uint32_t colour) {
  if (sprite != nullptr) draw_sprite_recoloured2(x, y, sprite, colour);
}

plat::d3d::Texture* call_cache_texture(int32_t id, int32_t* width, int32_t* height) {
  // GetTexture wants a place for the edge, but only the sizes are passed on. Both outputs are
  // written even when the texture is missing, so callers need not rely on their own starting
  // values.
  int32_t edge = 0;
  TextureSizes sizes{};
  plat::d3d::Texture* texture = textureCache.GetTexture(id, &edge, &sizes);
  *width = texture != nullptr ? sizes.width : 0;
  *height = texture != nullptr ? sizes.height : 0;
  return texture;
}

plat::d3d::Texture* call_slot_texture(int32_t slot) { return slot_texture(slot); }

void call_textured_quad(int left, int top, int right, int bottom, plat::d3d::Texture* texture, int blend,
                        uint32_t colour, int shear) {
  draw_textured_quad(left, top, right, bottom, texture, blend, colour, shear);
}

void call_scrolling_quad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                         plat::d3d::Texture* texture, uint32_t alphas) {
  draw_scrolling_quad(x0, y0, x1, y1, x2, y2, x3, y3, texture, alphas);
}

void call_ray_ring(int32_t x, int32_t y, int32_t step) { draw_ray_ring(x, y, step); }

void call_model(int x, int y, float z, const plat::d3d::D3DMATRIX& world, float scale, int model, int variant) {
  // The two zeros are the x and y offsets; only z is left to the caller.
  draw_model_at(x, y, 0, 0, z, &world, scale, model, variant);
}

void call_sprite_quad(int32_t x, int32_t y, uint16_t colour, const SmallMeshState& state) {
  // The tables go in as bare pointers to their first elements, so the counts 6 and 4 must be kept
  // in step with spriteQuad by hand.
  draw_small_mesh(x, y, 0, colour, &spriteQuad.vertices[0][0], 6, &spriteQuad.faces[0][0], 4, state);
}

void call_set_model_colour(int model, uint32_t argb) {
  if (CMesh3D* m = model_of(model)) m->SetColour(argb);
}

// A caller may read the flags, change them and write them back without checking the model: a
// missing one reads as 0 and the write is ignored.
uint32_t call_model_flags(int model) {
  const CMesh3D* m = model_of(model);
  return m != nullptr ? m->GetFlags() : 0;
}

void call_set_model_flags(int model, uint32_t flags) {
  if (CMesh3D* m = model_of(model)) m->SetFlags(flags);
}

void call_effect_camera() {
  // Covers both a driver that does not exist yet and a driver without a 3D device; in either case
  // the view transform stays as it was.
  plat::d3d::Device* device = dxDispDev != nullptr ? dxDispDev->getD3DDevice() : nullptr;
  if (device == nullptr) return;
  // The up vector is (0, -1, 0), so y grows downwards on the screen, as it does in pixel
  // coordinates.
  const plat::d3d::D3DMATRIX view =
      view_matrix(plat::d3d::D3DVECTOR{0, 0, -12}, plat::d3d::D3DVECTOR{0, 0, 0}, plat::d3d::D3DVECTOR{0, -1, 0}, 0);
  // The transform is device state and is not restored here: later 3D drawing uses it until another
  // view is set.
  device->SetTransform(plat::d3d::D3DTRANSFORMSTATE_VIEW, &view);
}

void call_light_bitmap(int32_t width, int32_t height, const uint8_t* bitmap, int32_t scale, int32_t x, int32_t y) {
  add_light_bitmap(width, height, bitmap, scale, x, y);
}

int call_set_troop_state(int troop, int state, int actor) { return set_troop_state(troop, state, actor); }
