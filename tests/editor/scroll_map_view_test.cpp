// The arrow keys move the map view's centre one cell and keep it on the map.
#include <gtest/gtest.h>

#include "editor/scroll_map_view.h"
#include "editor/view_grid.h"
#include "selection_fixture.h"

namespace {

class ScrollMapViewTest : public SelectionTest {};

TEST_F(ScrollMapViewTest, EachDirectionMovesOneCellAndStopsAtTheEdges) {
  editorDoc.mapWidth = 40;
  editorDoc.mapHeight = 30;
  const struct {
    int32_t direction;
    CellPos from, to;
  } cases[] = {
      {kScrollUp, {5, 5}, {5, 4}},      {kScrollDown, {5, 5}, {5, 6}}, {kScrollRight, {5, 5}, {6, 5}},
      {kScrollLeft, {5, 5}, {4, 5}},    {kScrollUp, {5, 0}, {5, 0}},   {kScrollDown, {5, 29}, {5, 29}},
      {kScrollRight, {39, 5}, {39, 5}}, {kScrollLeft, {0, 5}, {0, 5}}, {7, {5, 5}, {5, 5}},
      {kScrollUp, {60, 80}, {39, 29}},  // a position left over from a larger map is pulled back
  };
  for (const auto& c : cases) {
    viewScrollX = c.from.col;
    viewScrollY = c.from.row;
    scroll_map_view(c.direction);
    EXPECT_EQ((CellPos{viewScrollX, viewScrollY}), c.to) << c.direction << " from " << c.from.col << "," << c.from.row;
  }
  EXPECT_EQ(calls().repaints, 10);
}

}  // namespace
