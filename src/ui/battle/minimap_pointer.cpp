/*
 * Subtracts the minimap's corner from the pointer position and adds the playable area's first
 * column and row; on false, both outputs stay untouched.
 */
#include "ui/battle/minimap_pointer.h"

#include "base/play_area.h"
#include "base/shared_flags.h"
#include "display/hooks.h"
#include "view/cursor_choice.h"

bool minimap_cell_at_pointer(int* col, int* row) {
  if (!(uiFlags.load() & UF_MINIMAP_SHOWN)) return false;
  const int32_t* r = displayHooks.minimapRect;
  const int x = mouseX.load(), y = mouseY.load();
  if (x < r[0] || x >= r[2] || y < r[1] || y >= r[3]) return false;
  *col = x - r[0] + playArea[PA_FIRST_COL].load();
  *row = y - r[1] + playArea[PA_FIRST_ROW].load();
  return true;
}
