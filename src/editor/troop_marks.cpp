#include "editor/troop_marks.h"

#include "editor/editor_document.h"
#include "editor/minimap.h"

namespace {

bool valid_slot(int32_t slot) { return slot >= 0 && slot < kEditorTroopSlots; }

int16_t covered_ref(int32_t slot) { return static_cast<int16_t>(kCoveredTroopBase - slot); }

// Calls f(cell) for the map cell of each further figure of the troop, and recolours it on the
// minimap.
template <class F>
void for_each_covered_cell(int32_t slot, CellPos anchor, F f) {
  EditorDocument& d = editorDoc;
  every_further_figure_cell(slot, anchor, [&](CellPos c) {
    if (d.in_map(c.col, c.row)) {
      f(d.cell(c.col, c.row));
      update_minimap_cell(c.col, c.row);
    }
    return true;
  });
}

}  // namespace

bool every_further_figure_cell(int32_t slot, CellPos anchor, const std::function<bool(CellPos)>& check) {
  const EditorDocument& d = editorDoc;
  const Troop& troop = d.editorTroops[slot];
  const int count = troop_figure_count(troop);
  for (int i = 1; i < count; ++i) {
    const int figure = troop_member(troop, i);
    if (figure >= d.editorFigureCount) continue;
    const Figure& fig = d.editorFigures[figure];
    if (!check(troop_figure_cell(anchor, fig.col, fig.row))) return false;
  }
  return true;
}

int32_t referenced_troop(int16_t troopRef) {
  if (troopRef >= 0) return troopRef;
  if (troopRef <= kCoveredTroopBase) return kCoveredTroopBase - troopRef;
  return -1;
}

void mark_troop(int32_t slot, CellPos anchor) {
  EditorDocument& d = editorDoc;
  if (!valid_slot(slot) || !d.in_map(anchor.col, anchor.row)) return;
  const Troop& troop = d.editorTroops[slot];
  EditorCell& a = d.cell(anchor.col, anchor.row);
  a.troopRef = static_cast<int16_t>(slot);
  a.troopPlacement = static_cast<uint32_t>(troop.formation) << 16 | troop.facing;
  update_minimap_cell(anchor.col, anchor.row);
  // A further figure placed on the anchor's own cell (offsets 0, 0) leaves the anchor's mark: the
  // compiler and the game find the troop by it.
  const int16_t ref = covered_ref(slot);
  for_each_covered_cell(slot, anchor, [ref, &a](EditorCell& c) {
    if (&c != &a) c.troopRef = ref;
  });
}

void unmark_troop(int32_t slot, CellPos anchor) {
  if (!valid_slot(slot)) return;
  const int16_t ref = covered_ref(slot);
  for_each_covered_cell(slot, anchor, [ref](EditorCell& c) {
    if (c.troopRef == ref) c.troopRef = kNoTroop;
  });
}
