/*
 * Steps the view's centre first and limits it afterwards: on a 50-column map, right from column 49
 * gives 50, then 49 again.
 */
#include "editor/scroll_map_view.h"

#include <algorithm>

#include "editor/editor_document.h"
#include "editor/hooks.h"
#include "editor/view_grid.h"

void scroll_map_view(int32_t direction) {
  switch (direction) {
    case kScrollUp: --viewScrollY; break;
    case kScrollDown: ++viewScrollY; break;
    case kScrollRight: ++viewScrollX; break;
    case kScrollLeft: --viewScrollX; break;
    default: break;
  }
  // std::clamp needs low <= high, so the map must have at least one row and column.
  viewScrollY = std::clamp(viewScrollY, 0, editorDoc.mapHeight - 1);
  viewScrollX = std::clamp(viewScrollX, 0, editorDoc.mapWidth - 1);
  editorHooks.repaintMapView();
}
