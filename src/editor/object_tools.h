// The object tool: placing the object palette's current object at the mouse by its type's placement
// kind, with magnet-point snapping for free objects and the terrain footprint of footprint objects.
// A cell holds at most 10 objects: a cell that is full takes no further object, silently.
#pragma once

#include <cstdint>

#include "render/blit/rle_sprite.h"

// Moves an object's drawing position (x, y) so that one of its magnet points meets a visible magnet
// point of the last map view picture: the first pair (visible point, then the object's points in
// order) that lies closer than 7 pixels on both axes wins. `sprite` is the object's sprite, whose hot
// spot the drawing position includes; an unknown library number or no sprite changes nothing.
void snap_to_magnet_point(int32_t& x, int32_t& y, int32_t objectLibNumber, const RleSprite* sprite);

// The object tool's button down at view pixel (x, y) over cell (col, row).
// Draw mode: opens an undo step (also when nothing is placed) and adds the current object graphic g:
// - kind 0 (free): the sprite centred on the mouse, snapped to a magnet point while magnetSnap is
//   on, in the cell under its drawing position at its offset inside that cell;
// - kind 1 (cell-bound): at the origin of the cell under the mouse less the main part's offset, at
//   that offset;
// - kind 2 (footprint): place_footprint_object on the cell under the mouse.
// Each new object gets the type's default hit points when the type has phases (phaseMask), else -1.
// Kinds 0 and 1 leave the minimap as it is. Select mode: starts an object selection rectangle.
void place_object(int32_t col, int32_t row, int32_t x, int32_t y);

// Adds the object of a library number to (col, row) at its main part's offset, with the type's
// default hit points when its phase "Offen" exists (else -1), resetting the cell's phase when it
// held no object; then writes the terrain of the type's footprint (phase 0) into the cells around
// it as terrain overrides. Every changed cell is saved for undo and recoloured on the minimap.
void place_footprint_object(int32_t col, int32_t row, int32_t objectLibNumber);
