/*
 * Fills the editor's document with a small map that gives each drawing step something to draw. The
 * size is set first because the tile loop and the placements depend on it. Tiles, objects and the
 * unit type are registered next, since cells and troops refer to them by the returned index.
 */
#include "map_image_fixture.h"

void MapImageTest::fill_varied_map(int32_t width, int32_t height) {
  map_size(width, height);
  const uint16_t colours[] = {kRed, kGreen, kBlue, kYellow, kCyan, kOrange};
  int16_t tiles[6];
  for (int i = 0; i < 6; ++i) tiles[i] = static_cast<int16_t>(add_tile({sprite(i % 2 ? 50 : 42, 38, colours[i])}));
  const int16_t overlay = static_cast<int16_t>(add_tile({sprite(12, 8, kWhite, 2, 3)}));
  // Since 5 and 6 share no factor, six neighbouring columns show six different tiles: row 0 runs
  // 0, 5, 4, 3, 2, 1, and row 1 starts at 3.
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) cell(c, r).tile = tiles[(c * 5 + r * 3) % 6];
  cell(1, 2 % height).overlays[0] = overlay;  // 42 pixels up: into the foot of row 0
  cell(1, 2 % height).overlayCount = 1;

  const int32_t tree = add_object(20, {solid(14, 30, 0x1234, 7, 26)}, 0);
  const int32_t roof = add_object(21, {solid(30, 12, 0x5678, 0, 0)}, 1);
  const int32_t tower = add_object(22, {solid(10, 20, 0x2A2A, 0, 0)}, 1);
  add_object(23, {solid(8, 8, 0x0F0F, 0, 0)}, 0);  // tower's phase-1 replacement
  ObjectType& towerType = type(22);
  towerType.partCount = 2;
  towerType.partIds[0][1] = 21;
  towerType.partDx[0][1] = 12;
  towerType.partDy[0][1] = -6;
  // In phase 1 object 23 takes the place of the first part. The second part has no id there,
  // because add_object left it at -1.
  towerType.partIds[1][0] = 23;
  towerType.partDx[1][0] = 4;
  towerType.partDy[1][0] = 4;
  auto put = [&](int c, int r, int32_t graphic, int x, int y) {
    EditorCell& e = cell(c, r);
    e.objects[e.objectCount] = static_cast<int16_t>(graphic);
    e.objectX[e.objectCount] = static_cast<int16_t>(x);
    e.objectY[e.objectCount] = static_cast<int16_t>(y);
    ++e.objectCount;
  };
  put(0, 0, tree, 20, 20);
  put(0, 0, roof, 5, 5);
  put(2, 1, tower, 10, 10);
  put(1, 2 % height, tower, 6, 2);
  cell(1, 2 % height).objectPhase = 1;

  const int32_t unit =
      add_unit_type({{sprite(6, 10, 0x3333, 3, 9)}, {sprite(6, 10, 0x4444, 3, 9)}, {sprite(6, 10, 0x5555, 3, 9)}});
  place_troop(unit, 1, 1, {{0, 0}, {1, 0}, {0, 1}});
  place_troop(unit, width - 1, 0, {{0, 0}, {-1, 1}});
}
