// The two map-sized work surfaces of a battle, one 16-bit pixel per map cell: the minimap with the
// troops (`mapSurfacePixels`, which the battle view draws) and the terrain minimap (`cellColourMap`,
// which burn marks, fires and ruins paint and which every troop pass copies into the first before
// it paints the troops). Both are system-memory surfaces of the display's DirectDraw object, made by
// the level load and the save-game load and again by a mode change during a battle; their pixel
// pointers stay valid after the lock that found them, and they share one pitch.
#pragma once

#include <cstdint>

#include "platform/ddraw/ddraw.h"

extern plat::dd::Surface* mapSurface;
extern plat::dd::Surface* cellColourSurface;
extern uint8_t* mapSurfacePixels;  // null while there is none
extern int32_t mapSurfacePitch;    // bytes per row of both surfaces
extern uint8_t* cellColourMap;     // null while there is none

// Makes both surfaces of mapWidth x mapHeight pixels (the old ones go first): 0, or the error of
// the lock of the second surface. A failed lock of the first leaves its pointers unset. Without a
// display driver nothing is made and the result is DDERR_INVALIDOBJECT.
int create_map_work_surfaces();
// Releases both surfaces and forgets their pixels.
void release_map_work_surfaces();

// One cell of the terrain minimap; nothing off the surface or without one.
void paint_cell_colour(int col, int row, uint16_t colour);
// The terrain minimap copied whole into the minimap with troops.
void copy_troop_minimap();
// One cell of the minimap with troops; nothing off the surface or without one.
void paint_troop_minimap(int col, int row, uint16_t colour);

// Releases the surfaces (tests).
void reset_map_surfaces();
