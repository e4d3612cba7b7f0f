// The last step of a battle load: everything of the loaded level that depends on addresses or
// graphics is made again from the archives, since the file's pointer slots mean nothing:
//  - level objects: their frame sprites from obj.dat's definitions and the art archive, and the
//    occlusion masks of their first frames;
//  - tile elements: their sprites (one, or a heap array of frames) from patch.dat's definitions,
//    moved along the base's appended sprites for continuation elements; then the transition lookups;
//  - troops 0..799: unit type, graphics window and animations bound to the template figures, each
//    figure list rebuilt from the figure table (living figures first, the dead after the troop's
//    living count, each figure once), and the members' animations copied from the template.
//    Slots 800..809 keep their records and get no graphics;
//  - the interface pictures, effect colours, battle textures and the formation offset table.
// A figure that got no animations keeps none: every address left from the file is cleared.
#pragma once

#include <cstdint>

// False when obj.dat or patch.dat cannot be opened (reported as "Reload Objects Faild" or
// "Reload Map Faild"); the caller then unloads the half-made level.
bool rebuild_loaded_level();

bool rebuild_level_objects();
bool rebuild_tile_elements();
// Troop t's unit graphics and its members' animations; `anims` and `figureSlots` are scratch
// buffers of kAnimBufferBytes and kFigureSlotBufferBytes.
void rebuild_troop_graphics(int t, uint8_t* anims, uint8_t* figureSlots, bool* refreshed);
// Clears the animation slots of a figure that still hold an address taken from the file.
void clear_stale_animations(int figure);
// Troop t's figure list from the figure table.
void rebuild_figure_list(int t);
