// Recorders of the main pass's drawing calls (main_pass_calls.h): every call in order with its
// arguments, the model table's colour and flag words as the call met them, textures that exist
// only where a test put them, and the troop state changes asked for.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gfx3d/models.h"
#include "gfx3d/sprite_quad.h"
#include "platform/d3d/d3d_types.h"
#include "platform/d3d/texture.h"

namespace mainpasstest {

struct DrawCall {
  std::string what;        // sprite, tinted, recoloured, quad, scrolling, ray ring, model, glow, light
  int32_t x = 0, y = 0;    // position; a quad's left and top
  int32_t x1 = 0, y1 = 0;  // a quad's right and bottom
  int row = -1;
  const void* image = nullptr;  // sprite, texture or light bitmap
  uint32_t param = 0;           // sprite parameter, tint, outline or quad colour, alphas, light scale
  int blend = 0, shear = 0;
  bool secondHalf = false;
  int32_t clipBottom = 0;  // the target's bottom clip edge when a sprite was drawn
  int model = -1, variant = -1;
  float z = 0, scale = 0;
  plat::d3d::D3DMATRIX world{};
  uint32_t modelColour = 0, modelFlags = 0;
  SmallMeshState glow{};
  std::vector<int32_t> corners;  // a scrolling quad's four corners
};

struct DrawRecorder {
  std::vector<DrawCall> calls;
  std::map<int32_t, std::pair<int32_t, int32_t>> cacheTextures;  // id -> width, height
  std::set<int32_t> slotTextures;
  uint32_t modelColour[kModelCount] = {};
  uint32_t modelFlags[kModelCount] = {};
  std::vector<std::vector<int>> stateChanges;  // troop, state, actor
  int cameras = 0;

  // The calls of one kind, in order.
  std::vector<DrawCall> of(const std::string& what) const;
};
extern DrawRecorder rec;
void reset_draw_recorder();

// A distinct stand-in texture per key (never dereferenced).
plat::d3d::Texture* cache_texture_of(int32_t id);
plat::d3d::Texture* slot_texture_of(int32_t slot);

}  // namespace mainpasstest
