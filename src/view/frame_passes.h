// The steps and passes of a battle frame that other parts of the battle view fill. The frame
// (battle_frame.cpp) calls them in its fixed order; each runs on the timer thread under the
// frame's world lock and shares the frame state of frame_state.h.
#pragma once

#include <cstdint>

// Frame start.
void fill_light_texture(uint32_t ambient);  // the light-map overlay texture, one pattern per texel
void fill_light_buffer(uint32_t ambient);   // the 128 x 128 light buffer, and lightMap pointed at it
void clear_frame_effects();                 // the lens-flare sources and the lightning beams of the frame
int32_t choose_hover_order();               // the order kind offered for the cell under the mouse
void find_troop_under_mouse();              // the troop and figure under the mouse (troop_under_mouse.cpp)

// The cell pass's work on a visited cell besides its ground tile: light, ambience, map objects,
// deployment markers and figures into the frame's lists (cell_collect.h).
void collect_cell(int32_t col, int32_t row, int32_t x, int32_t y, bool inBand, bool animatedTile);
// The frame counter of effect slot `slot` when it is a cell animation (kind 252) lying within 2
// columns and 2 rows of the cell, else -1.
int32_t cell_animation_frame(int32_t slot, int32_t col, int32_t row);

// Passes after the cell pass.
void bake_ground_decals();       // flat objects, building parts, dead bodies into the ground cache (ground_decals.cpp)
void draw_flat_pass();           // flatSpriteQueue in collection order
void draw_cursor(int32_t mode);  // cursor.h
void draw_first_pass();          // drawList in software; queues screen sprites in flatSpriteQueue
void add_map_light(int32_t entry);  // the first pass's map light source (kind 31) on a seen cell
void draw_sprite_queue();           // the queued screen sprites
void draw_main_pass();              // drawList with the 3D pass
void draw_debug_labels();
void draw_late_passes();   // the two passes over lateList
void draw_effect_slots();  // the 300 effect slots
void draw_frame_end();     // topList, weather, overlays, interface
