// Selection editing on the three mark layers of cellMarks (cell_marks.h): the selection rectangle
// that the map view applies when the left button goes up in select mode, and the commands of the
// menu "Auswahl" that invert, fill, clear and outline the marks or turn the tile selection into
// areas. Marks are no part of the document: nothing here opens an undo step.
//
// The commands that end "in select mode" leave the frame in select mode (editorHooks.enterSelectMode)
// and repaint the map view (editorHooks.repaintMapView).
#pragma once

#include <cstdint>

// What select_rectangle does with the cells between selectionRectangle.start and .end.
enum SelectionRectangleKind : int32_t {
  kSelectTiles = 0,    // tile selection (edit modes 0, 3 and 4)
  kSelectObjects = 1,  // object marks
  kSelectUnits = 2,    // unit marks
  kSelectPreview = 3,  // the outline shown while the rectangle is dragged (cellRedraw)
};

// Applies the rectangle (columns and rows between start and end, both included):
// - tiles: a one-cell rectangle toggles a brushSize x brushSize square around the cell (rows from
//   row - (brushSize - 1) / 2; from an even centre row the odd rows start one column further
//   right); a larger one toggles each of its cells. With wholeBigTiles on, a cell of a multi-cell
//   tile stands for every cell of the map with its groupId: the square toggles them, the larger
//   rectangle sets them;
// - objects: marks the cells that hold objects;
// - units: marks the anchor cell of every troop that stands on the rectangle with any figure;
// - preview: cellRedraw := 1 on the rectangle and 0 on every other cell of the map.
void select_rectangle(int32_t kind);

// Clears the tile (kind 0), object (1) or unit (2) mark in every cell of the map; no repaint.
void clear_cell_marks(int32_t kind);

// Flips the tile selection in every cell of the map; then select mode.
void invert_selection();
// Set or clear the mark of the edit mode (objects in mode 1, units in mode 2, the tile selection in
// modes 0, 3 and 4, none in mode 5) in every cell of the map; then select mode.
void select_all();
void clear_selection();
// The tile selection becomes the ring of unselected cells that touch it; then select mode.
void select_border();

// The areaMask bit of area n (1..13); 0 for another n.
uint16_t area_mask_bit(int32_t n);
// set_area: the bit on in the selected cells and off in every other cell of the map. add_area: the
// bit on in the selected cells only. The map view is repainted.
void set_area(uint16_t bit);
void add_area(uint16_t bit);

// The closing step of the selection commands: select mode and the map view repainted.
void show_select_mode();
