#include "gfx3d/reset.h"

#include "gfx3d/anim_item.h"
#include "gfx3d/anim_player.h"
#include "gfx3d/bolt_path.h"
#include "gfx3d/edge_walk.h"
#include "gfx3d/extra_drawers.h"
#include "gfx3d/filler_texture.h"
#include "gfx3d/hooks.h"
#include "gfx3d/lens_flares.h"
#include "gfx3d/mesh_draw.h"
#include "gfx3d/model_draw.h"
#include "gfx3d/model_list.h"
#include "gfx3d/models.h"
#include "gfx3d/projection.h"
#include "gfx3d/sin_tables.h"
#include "gfx3d/texture.h"
#include "gfx3d/texture_cache.h"
#include "gfx3d/texture_font.h"
#include "gfx3d/warp_frames.h"
// Effect colours, small meshes, lightning
#include "gfx3d/effect_colours.h"
#include "gfx3d/lightning.h"
#include "gfx3d/sprite_quad.h"
// Precipitation, sprite queue and clock widget
#include "gfx3d/clock_widget.h"
#include "gfx3d/precipitation.h"
#include "gfx3d/sprite_queue_pass.h"

void reset_gfx3d_state() {
  reset_models();
  reset_model_list();
  reset_mesh_draw();
  reset_model_draw();
  reset_lens_flares();
  reset_extra_drawers();
  reset_gfx3d_hooks();
  reset_anim_items();  // after the hooks: the items' map marks go nowhere
  reset_anim_player();
  reset_text_fonts();
  reset_projection_matrix();
  reset_sin_tables();
  reset_filler_texture();
  reset_edge_walkers();
  reset_bolt_path();
  reset_warp_frames();
  textureCache.Release();
  reset_texture_slots();
  // Effect colours, small meshes, lightning
  reset_effect_colours();
  reset_sprite_quad_state();
  reset_lightning();
  // Precipitation, sprite queue and clock widget
  reset_precipitation();
  reset_sprite_queue();
  reset_clock_widget();
}
