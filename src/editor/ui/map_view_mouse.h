// The map view's mouse: which cell lies under it and how status bar and tooltip describe that cell,
// and what the buttons do there. A left button down calls the tool of the edit mode on the cell
// (the tools place in draw mode and start a selection rectangle in select mode); while the tile
// brush or the transition piece chain is being drawn, moves carry on the stroke, and while a
// selection rectangle is dragged they move its end; the release ends the stroke or applies the
// rectangle. The right button turns the unit palette's formation or picks another object of the
// object palette's group when the cell is empty. Plain C++: the map view window feeds it the
// mouse positions of its client area, and the frame view shows the texts and repaints.
#pragma once

#include <cstdint>
#include <string>

// The three texts of a cell (code page 1252): status part 2, status part 1 and the tooltip.
struct CellDescription {
  std::string position;
  std::string shortText;
  std::string longText;
};

struct MapViewMouse {
  int32_t lastCol = -1;  // the cell the texts describe
  int32_t lastRow = -1;
  int32_t outside = 0;                 // the texts say "Außerhalb"
  std::string tooltipText = "balbla";  // the long text of the cell under the mouse
};
extern MapViewMouse mapViewMouse;

// The realm names of the unit texts by realm number; "" past the table.
const char* realm_name(int32_t realm);
// The troop slot that a troopRef names: itself, or -troopRef - 10 on a further figure's cell.
int32_t troop_slot_of(int32_t troopRef);
// The texts of a cell of the map in the current edit mode.
CellDescription describe_cell(int32_t col, int32_t row);

// A mouse move to pixel (x, y) of the view: keeps viewMouseX / viewMouseY, rewrites status parts 1
// and 2 and the tooltip text when the mouse reached another cell or came back onto the map (true
// then; the caller restarts the tooltip), continues a stroke, moves a dragged rectangle's end and
// repaints the view.
bool describe_cell_under_mouse(int32_t x, int32_t y);
void map_view_left_down(int32_t x, int32_t y);
void map_view_left_up();
void map_view_right_down(int32_t x, int32_t y);

// The cell under (viewMouseX, viewMouseY); false when the mouse is off the map.
bool cell_under_mouse(int32_t& col, int32_t& row);

void reset_map_view_mouse();
