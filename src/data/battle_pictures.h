// The battle's work data beside the level's own tables: the per-cell work maps of the path
// searches and of sight (made for the map's cell count, kept while the next level has the same
// count), the 250 interface pictures copied from the sprite archive, and the textures preloaded
// into the texture cache. The two map-sized surfaces are the display's (dataHooks).
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

constexpr int kInterfacePictures = 250;
constexpr int kEffectSprites = 179;

extern uint8_t* interfacePictures[kInterfacePictures];  // payload copies on levelHeap, null none
// The view's effect sprites (health bars, countdown marks, missiles in the ground, explosion
// frames): the first 179 interface pictures, entry k the same picture as interfacePictures[k].
// Filled with the pictures and released with them.
extern const RleSprite* effectSprites[kEffectSprites];
extern uint8_t* cellWorkMap;       // the further byte map of the path work
extern uint8_t* extraViewMaps[2];  // the byte maps after visibilityMaps

// (Re)allocates the per-cell work maps on levelHeap when the cell count changed.
void alloc_cell_work_maps();
// The map-sized surfaces of the display: 0 or the error of the second lock.
int create_map_surfaces();
// A copy on levelHeap of the payload of a "GRAPHIC" entry of grfmap, or null (also for a sprite
// that reaches past its entry).
uint8_t* read_grf_picture(int entry);
// Fills interfacePictures and effectSprites, clears the particle pool, preloads the battle textures (Shift held ends
// each loop early) and clears the command bar's groups.
void load_battle_pictures();

void reset_battle_pictures();
