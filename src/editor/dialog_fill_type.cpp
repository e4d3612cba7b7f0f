/*
 * Reads the fill type table and fills the marked cells from it. Parsing rebuilds the shared
 * fillTypes, fillTypeCount and currentFillType, and filling later looks up its type through them.
 * A fill makes three passes over the map: save and reset the marked cells, paint tiles, then place
 * objects. The tile mark decides in each pass which cells take part.
 */
#include "editor/dialog_fill_type.h"

#include <cstdio>
#include <cstring>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_options.h"
#include "editor/fill_types.h"
#include "editor/hooks.h"
#include "editor/library_numbers.h"
#include "editor/object_graphics.h"
#include "editor/object_tools.h"
#include "editor/object_types.h"
#include "editor/text_table.h"
#include "editor/tile_elements.h"
#include "editor/tile_tools.h"
#include "editor/undo.h"
#include "editor/view_grid.h"
#include "platform/sys/crt_rand.h"

namespace {

// Appends an entry when the list has room.
void add_entry(int32_t& count, int16_t* libs, int16_t* weights, int lib, int weight) {
  // The count is also the next free index, so both of its bounds are checked before the parallel
  // arrays are written.
  if (count < 0 || count >= kFillTypeEntries) return;
  libs[count] = static_cast<int16_t>(lib);
  weights[count] = static_cast<int16_t>(weight);
  ++count;
}

// The tile element of a drawn library number, -1 when none is loaded.
int32_t tile_element_of(int16_t lib) { return lib >= 0 && lib < kTileLibNumbers ? tileByLibNumber[lib] : -1; }

// Draws tiles for the cell until one fits or the tries run out; the last choice then.
int32_t draw_fitting_tile(int32_t col, int32_t row) {
  // Each try overwrites t, so the last draw is returned even if it did not fit. It is -1 when that
  // draw has no loaded element, and the caller then leaves the cell unpainted.
  int32_t t = -1;
  for (int32_t i = 0; i < kFillTileTries; ++i) {
    t = tile_element_of(pick_random_fill_tile());
    if (t >= 0 && can_place_multi_cell_tile(col, row, t) != 0) break;
  }
  return t;
}

const FillType& chosen_fill_type() {
  // An index outside the table falls back to slot 0, so the reference is always to an existing
  // entry.
  return fillTypes[currentFillType >= 0 && currentFillType < kFillTypeSlots ? currentFillType : 0];
}

// The empty cell with the cell's troop and event fields kept.
void reset_keeping_troop_and_events(EditorCell& cell) {
  // The copy must be taken first, because cell is a reference and the next line overwrites the
  // fields to be kept.
  const EditorCell old = cell;
  cell = emptyCell;
  cell.troopRef = old.troopRef;
  cell.troopPlacement = old.troopPlacement;
  cell.troopEvent = old.troopEvent;
  cell.tileEvent = old.tileEvent;
}

void place_fill_object(int32_t col, int32_t row) {
  if (chosen_fill_type().objectCount <= 0) return;
  const int16_t lib = pick_random_fill_object();
  // The number indexes objectTypes below, so negative or too large ones must end here.
  if (lib < 0 || static_cast<size_t>(lib) >= objectTypes.size()) return;
  const int32_t g = object_of_lib_number(lib);
  EditorCell& cell = editorDoc.cell(col, row);
  switch (objectTypes[lib].placementKind) {
    case 0:
    case 1:
      if (g < 0) return;
      cell.objects[0] = static_cast<int16_t>(g);
      cell.objectX[0] = 0;
      cell.objectY[0] = 0;
      cell.objectCount = 1;
      // Clears the object bit alone; the tile mark that selects the cell for filling stays set.
      cellMarks[row][col] &= static_cast<uint8_t>(~kMarkObject);
      break;
    case 2: place_footprint_object(col, row, lib); break;
    default: break;
  }
}

bool marked(int32_t col, int32_t row) { return (cellMarks[row][col] & kMarkTile) != 0; }

}  // namespace

void parse_fill_types(const std::vector<std::string>& lines) {
  // Zeroing also resets the entry counts of each type, so parsing again starts afresh instead of
  // appending.
  std::memset(fillTypes, 0, sizeof fillTypes);
  fillTypeCount = 0;
  currentFillType = 0;
  bool typeOpen = false;  // the latest "t" line found room
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    const char kind = line[0];
    if (kind == 't') {
      char name[256] = {};
      char c = 0;
      // With a full table this becomes false, so the "k" and "o" lines that follow are dropped
      // rather than added to the last stored type.
      typeOpen = fillTypeCount < kFillTypeSlots;
      if (!typeOpen) continue;
      // At most 255 characters are read into the zeroed buffer, which keeps a terminating zero; a
      // line without a name stores an empty one. The copy below takes all 256 bytes, so the name
      // field must hold that many.
      std::sscanf(line.c_str(), "%c %255s", &c, name);
      std::memcpy(fillTypes[fillTypeCount++].name, name, sizeof name);
    } else if (kind == 'k' || kind == 'o') {
      char c = 0;
      int lib = 0, weight = 0;
      // %i follows the C number prefixes: "010" is read as 8 and "0x10" as 16.
      if (!typeOpen || std::sscanf(line.c_str(), "%c %i %i", &c, &lib, &weight) != 3) continue;
      FillType& f = fillTypes[fillTypeCount - 1];
      if (kind == 'k')
        add_entry(f.tileCount, f.tiles, f.tileWeights, lib, weight);
      else
        add_entry(f.objectCount, f.objects, f.objectWeights, lib, weight);
    }
  }
}

bool load_fill_types() {
  std::vector<std::string> lines;
  if (!read_table_lines("FuellTyp.txt", lines)) return false;
  parse_fill_types(lines);
  return true;
}

int32_t fill_density_for_position(int32_t position) {
  // Clamping comes before squaring, so the result stays within 0..100. The division drops the
  // fraction: 70 gives 4900 / 100 = 49, and 9 gives 81 / 100 = 0.
  const int32_t p = position < 0 ? 0 : position > kFillDensityRange ? kFillDensityRange : position;
  return p * p / kFillDensityRange;
}

void fill_marked_cells(int32_t trackbarPosition) {
  EditorDocument& d = editorDoc;
  begin_undo_step();
  fillDensity = fill_density_for_position(trackbarPosition);
  for (int32_t c = 0; c < d.mapWidth; ++c)
    for (int32_t r = 0; r < d.mapHeight; ++r)
      if (marked(c, r)) {
        // Saving must come before the reset, or undo would bring back the emptied cell.
        save_cell_for_undo(c, r);
        reset_keeping_troop_and_events(d.cell(c, r));
      }

  // The paint loop skips cells with a non-zero entry here, so leftovers from earlier drawing would
  // leave marked cells unpainted.
  std::memset(cellRedraw, 0, sizeof cellRedraw);
  if (chosen_fill_type().tileCount > 0)
    for (int32_t c = 0; c < d.mapWidth; ++c)
      for (int32_t r = 0; r < d.mapHeight; ++r) {
        if (!marked(c, r) || cellRedraw[r][c] != 0) continue;
        const int32_t t = draw_fitting_tile(c, r);
        if (t < 0) continue;
        // cell_to_pixel converts its arguments in place, so it gets copies and c and r stay usable
        // as cell coordinates.
        int32_t x = c, y = r;
        cell_to_pixel(x, y);
        paint_tile(c, r, x, y, t, autoTransitions, 0);
      }

  for (int32_t c = 0; c < d.mapWidth; ++c)
    for (int32_t r = 0; r < d.mapHeight; ++r) {
      if (!marked(c, r)) continue;
      // The remainder is 0..99, so density 0 tries no object and density 100 tries one in every
      // marked cell.
      d.cell(c, r).objectCount = 0;
      if (plat::rand() % 100 < fillDensity) place_fill_object(c, r);
    }
  if (editorHooks.repaintMapView) editorHooks.repaintMapView();
}
