#include "gfx3d/reset.h"

#include "gfx3d/bolt_path.h"
#include "gfx3d/edge_walk.h"
#include "gfx3d/filler_texture.h"
#include "gfx3d/models.h"
#include "gfx3d/projection.h"
#include "gfx3d/sin_tables.h"
#include "gfx3d/texture.h"
#include "gfx3d/texture_cache.h"
#include "gfx3d/warp_frames.h"

void reset_gfx3d_state() {
  reset_models();
  reset_projection_matrix();
  reset_sin_tables();
  reset_filler_texture();
  reset_edge_walkers();
  reset_bolt_path();
  reset_warp_frames();
  textureCache.Release();
  reset_texture_slots();
}
