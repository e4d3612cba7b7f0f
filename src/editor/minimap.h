// The minimap's picture: one pixel per map cell, coloured by one of four modes, recoloured whole
// by draw_minimap and cell by cell by update_minimap_cell after every change of a cell. The window
// that shows it is the map view's; it paints minimapPicture at minimapBits bits a pixel.
//
// Colours by minimapMode:
// - 0 "Typ": the 0x00RRGGBB colour of the cell's terrain (its override unless that is 255);
// - 1 "Höhe": below 0 a blue level from 0 at -20 to 255 at 0, from 0 upwards from blue to white at
//   20 (b x 0x10101 with blue 255); heights beyond -20 .. 20 are clamped;
// - 2 "Normal": the 5-5-5 pixel at (21, 21) of the cell's base tile drawn into the 42 x 42 tile
//   sample at (0, 42) (plus its group offsets); the sample is not cleared between cells, so where a
//   tile leaves that pixel transparent the cell before it shows through;
// - 3 "Events": red for a troop, else green for a tile event, else for an effect white when its
//   kind is 31 and blue otherwise, else black (troop order events are not shown).
//
// The picture is paddedWidth x paddedHeight pixels (each side + 3 rounded down to a multiple of
// 4: 104 x 100 for a 101 x 99 map), 4 bytes a pixel in host order, pixel (col, row) at index col +
// row x paddedWidth; in mode 2 the pixel is a 16-bit value at the same index counted in 16-bit
// units. It follows the map's padded size, not its size: a map that changes within the same padded
// size keeps its picture and colours until the next whole redraw.
#pragma once

#include <cstdint>
#include <memory>

enum MinimapMode : int32_t { kMinimapType = 0, kMinimapHeight = 1, kMinimapNormal = 2, kMinimapEvents = 3 };

// Menu items of the four modes, checked by set_minimap_mode.
constexpr int32_t kMinimapMenuItems[4] = {40020, 40021, 40023, 40095};
constexpr int32_t kTileSampleSize = 42;

extern int32_t minimapMode;
extern std::unique_ptr<uint8_t[]> minimapPicture;  // null while it could not be allocated
extern int32_t minimapPictureWidth;                // the padded size the picture was made for
extern int32_t minimapPictureHeight;
extern int32_t minimapBits;  // 32 in modes 0, 1 and 3, 16 in mode 2
extern uint16_t tileSample[kTileSampleSize * kTileSampleSize];

// The padded size of a map side.
constexpr int32_t minimap_padded(int32_t side) { return (side + 3) & ~3; }

// The colour of a cell in the current mode (a 5-5-5 value in mode 2); 0 for a mode outside 0..3.
uint32_t minimap_cell_colour(int32_t col, int32_t row);
// Recolours every cell of the map (columns outer, rows inner) under the wait cursor; a mode outside
// 0..3, or no picture, changes nothing.
void draw_minimap();
// Recolours one cell; nothing for a cell outside the map or the picture.
void update_minimap_cell(int32_t col, int32_t row);
// Unchecks the four mode items, sets the mode, checks its item (none for another value), redraws
// and repaints the minimap.
void set_minimap_mode(int32_t mode);

// The picture at the map's padded size, as the window is created: on success the mode becomes 2
// ("Normal") and the picture is drawn. False when it could not be allocated.
bool create_minimap_picture();
// Before the window is sized or painted: when the map's padded size differs from the picture's,
// the picture is made anew and redrawn. False when there is no picture to show.
bool fit_minimap_picture();

// The pixel of a cell as stored (the 16-bit value in mode 2), for the window and tests.
uint32_t minimap_pixel(int32_t col, int32_t row);

// Frees the picture and clears the sample (reset and shutdown); the mode back to "Normal".
void reset_minimap();
