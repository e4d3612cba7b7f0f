// The hex grid: neighbour, pixel-step and turning tables, the integer direction and angle functions
// and cell distances. Offset rows: odd rows lie half a cell left of even rows; a cell is 42 pixels
// wide and rows lie 34 pixels apart. Directions 0 north-west, 1 north-east, 2 east, 3 south-east,
// 4 south-west, 5 west; 6..11 are the second ring (6 = 0 + 1 two rows up, ..., 11 = 5 + 0).
#pragma once

#include <cstdint>

struct HexStep {
  int16_t dx;
  int16_t dy;
};

constexpr int kHexDirections = 12;
constexpr int kCellPixelWidth = 42;
constexpr int kRowPixelHeight = 34;
constexpr int kAtanTableSize = 200;

// Column and row offsets of the 12 directions, by row parity: [row & 1][direction].
extern const HexStep hexNeighbours[2][kHexDirections];
// Pixel offset of one step per direction (x to the right, y upwards).
extern const HexStep hexPixelSteps[kHexDirections];
// 60-degree turns between two facings 0..5.
extern const int facingDistance[6][6];
// Cell-index offsets of the 12 directions by row parity for the current map width.
extern int hexNeighbourDelta[2][kHexDirections];
void fill_hex_neighbour_delta(int width);

// Entry i = atan((i - 100) / 16) in degrees, truncated toward zero; a slope q = 16 * dy / dx is
// looked up at q + 100.
const int* atan_table();

// Coarse direction 0..5 from point 1 to point 2 (plain coordinates, y grows downwards).
int direction_from_vector(int x1, int y1, int x2, int y2);
// Neighbour direction 0..5 from cell 1 toward cell 2 (2 for the same cell).
int hex_direction(int col1, int row1, int col2, int row2);
// Direction 0..11 from cell 1 toward cell 2, with the second ring.
int hex_direction12(int col1, int row1, int col2, int row2);
// Angle in degrees from point 1 to point 2: 0 east, counter-clockwise, y grows downwards; 0..360.
int angle_between(int x1, int y1, int x2, int y2);

// Rounded Euclidean distance in cells between two cells (columns and rows taken as they are).
int cell_distance(int col1, int row1, int col2, int row2);
