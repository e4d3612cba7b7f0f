/*
 * Implements the main pass's call functions so that they draw nothing and append a DrawCall to the
 * shared recorder instead. Texture lookups are answered from the tables a test filled in that
 * recorder, and model colours and flags are kept there so that later model calls can copy them. A
 * test resets the recorder, puts in its textures, runs the pass and then reads the calls back in
 * order.
 */
#include "draw_recorder.h"

#include "render/primitives/render_target.h"
#include "view/main_pass_calls.h"

namespace mainpasstest {

DrawRecorder rec;

// Also drops the registered textures and the model colours and flags, so those have to be set
// after the reset.
void reset_draw_recorder() { rec = DrawRecorder{}; }

std::vector<DrawCall> DrawRecorder::of(const std::string& what) const {
  std::vector<DrawCall> out;
  for (const DrawCall& c : calls)
    if (c.what == what) out.push_back(c);
  return out;
}

namespace {

// Map elements keep their address while others are added, so a key gives the same pointer
// throughout, even across recorder resets. Two maps keep cache id 5 and slot 5 apart.
std::map<int32_t, char> cacheCells, slotCells;

}  // namespace

// The index operator creates the cell on first use, so a test may ask for the expected pointer
// before or after the pass does.
plat::d3d::Texture* cache_texture_of(int32_t id) { return reinterpret_cast<plat::d3d::Texture*>(&cacheCells[id]); }
plat::d3d::Texture* slot_texture_of(int32_t slot) { return reinterpret_cast<plat::d3d::Texture*>(&slotCells[slot]); }

}  // namespace mainpasstest

using mainpasstest::DrawCall;
using mainpasstest::rec;

namespace {

DrawCall make_call(const char* what, int32_t x = 0, int32_t y = 0, int32_t x1 = 0, int32_t y1 = 0) {
  DrawCall c;
  c.what = what, c.x = x, c.y = y, c.x1 = x1, c.y1 = y1;
  return c;
}

}  // namespace

void call_sprite(int row, const RleSprite* sprite, int32_t x, int32_t y, uint32_t param, bool secondHalf) {
  // A null sprite leaves no record, so the number of calls counts real sprites only.
  if (sprite == nullptr) return;
  DrawCall c = make_call("sprite", x, y);
  c.row = row, c.image = sprite, c.param = param, c.secondHalf = secondHalf;
  // Copied now because the clip edge is global and may differ by the time the test looks.
  c.clipBottom = renderTarget.clipBottom;
  rec.calls.push_back(c);
}

void call_sprite_tinted(int32_t x, int32_t y, const RleSprite* sprite, uint32_t tint) {
  if (sprite == nullptr) return;
  DrawCall c = make_call("tinted", x, y);
  c.image = sprite, c.param = tint;
  rec.calls.push_back(c);
}

void call_sprite_recoloured(int32_t x, int32_t y, const RleSprite* sprite, uint32_t colour) {
  if (sprite == nullptr) return;
  DrawCall c = make_call("recoloured", x, y);
  c.image = sprite, c.param = colour;
  rec.calls.push_back(c);
}

// An id that was not registered gives null and a size of 0 by 0. Both size pointers are written in
// either case and must not be null.
plat::d3d::Texture* call_cache_texture(int32_t id, int32_t* width, int32_t* height) {
  const auto it = rec.cacheTextures.find(id);
  *width = it != rec.cacheTextures.end() ? it->second.first : 0;
  *height = it != rec.cacheTextures.end() ? it->second.second : 0;
  return it != rec.cacheTextures.end() ? mainpasstest::cache_texture_of(id) : nullptr;
}

plat::d3d::Texture* call_slot_texture(int32_t slot) {
  return rec.slotTextures.count(slot) != 0 ? mainpasstest::slot_texture_of(slot) : nullptr;
}

void call_textured_quad(int left, int top, int right, int bottom, plat::d3d::Texture* texture, int blend,
                        uint32_t colour, int shear) {
  DrawCall c = make_call("quad", left, top, right, bottom);
  c.image = texture, c.blend = blend, c.param = colour, c.shear = shear;
  rec.calls.push_back(c);
}

void call_scrolling_quad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                         plat::d3d::Texture* texture, uint32_t alphas) {
  DrawCall c = make_call("scrolling");
  c.image = texture, c.param = alphas;
  // The corners stay in argument order as x, y pairs; the position fields remain 0.
  c.corners = {x0, y0, x1, y1, x2, y2, x3, y3};
  rec.calls.push_back(c);
}

void call_ray_ring(int32_t x, int32_t y, int32_t step) {
  DrawCall c = make_call("ray ring", x, y);
  c.param = static_cast<uint32_t>(step);
  rec.calls.push_back(c);
}

void call_model(int x, int y, float z, const plat::d3d::D3DMATRIX& world, float scale, int model, int variant) {
  DrawCall c = make_call("model", x, y);
  c.z = z, c.world = world, c.scale = scale, c.model = model, c.variant = variant;
  // Colour and flags are copied as they are at this call, so later changes don't alter the record.
  // A model number out of range is still recorded, with both left at 0.
  if (model >= 0 && model < kModelCount) c.modelColour = rec.modelColour[model], c.modelFlags = rec.modelFlags[model];
  rec.calls.push_back(c);
}

void call_sprite_quad(int32_t x, int32_t y, uint16_t colour, const SmallMeshState& state) {
  DrawCall c = make_call("glow", x, y);
  c.param = colour, c.glow = state, c.image = state.texture;
  rec.calls.push_back(c);
}

void call_set_model_colour(int model, uint32_t argb) {
  if (model >= 0 && model < kModelCount) rec.modelColour[model] = argb;
}

// An index out of range reads as 0, matching the setters, which ignore it.
uint32_t call_model_flags(int model) { return model >= 0 && model < kModelCount ? rec.modelFlags[model] : 0; }

void call_set_model_flags(int model, uint32_t flags) {
  if (model >= 0 && model < kModelCount) rec.modelFlags[model] = flags;
}

// Only counted, so the order between camera and drawing calls can't be checked.
void call_effect_camera() { ++rec.cameras; }

void call_light_bitmap(int32_t width, int32_t height, const uint8_t* bitmap, int32_t scale, int32_t x, int32_t y) {
  // Width and height go into x1 and y1 here, not a right and bottom edge.
  DrawCall c = make_call("light", x, y, width, height);
  c.image = bitmap, c.param = static_cast<uint32_t>(scale);
  rec.calls.push_back(c);
}

// Records the request and answers as if it was granted; no troop is changed.
int call_set_troop_state(int troop, int state, int actor) {
  rec.stateChanges.push_back({troop, state, actor});
  return state;
}
