/*
 * Deletes troops and closes the gaps they leave in the figure and troop arrays, then shifts the
 * stored slot numbers to match. delete_marked_troops picks the troops, free_troop_cells clears the
 * map cells and order event of one, and delete_troop removes its records and renumbers cells,
 * events and victory conditions. Cells and events are cleared first, while the slot number still
 * names the troop being deleted; afterwards the same number may belong to the next one.
 */
#include "editor/troop_deletion.h"

#include <algorithm>
#include <cstddef>

#include "battle/control/microcode_ops.h"
#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/event_table.h"
#include "editor/hooks.h"
#include "editor/minimap.h"
#include "editor/troop_marks.h"
#include "editor/view_grid.h"
#include "platform/sys/byte_order.h"

namespace {

// Opcodes whose first operand is a troop slot.
constexpr uint8_t kTroopOpcodes[] = {OP_KOLONNE,       OP_KAMPFGRUPPE_MITGLIED, OP_SCHUTZ,
                                     OP_TOETE_EINHEIT, OP_EINHEIT_ERREICHE,     OP_BESCHUETZE_EINHEIT};

// Victory condition kinds whose first value is a troop slot.
constexpr uint8_t kTroopConditionKinds[] = {2, 3, 6};

template <class T>
bool contains(const T& list, uint8_t value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// The reference to troop slot `ref` after slot s was deleted.
int32_t renumbered(int32_t ref, int32_t s) {
  // With s = 3, a reference of 3 becomes -1, 5 becomes 4 and 2 stays 2.
  if (ref == s) return -1;
  return ref > s ? ref - 1 : ref;
}

// Changes operands in place, so the code keeps its length. The walk ends at opcode 0 or at an
// instruction whose size comes back as 0, which would otherwise loop forever.
void renumber_event(std::vector<uint8_t>& code, int32_t s) {
  size_t pos = 0;
  while (pos < code.size() && code[pos] != 0) {
    const size_t size = instruction_size(code.data(), code.size(), pos);
    if (size == 0) return;
    // Three bytes are the opcode and its 16-bit operand; a shorter instruction has no room for the
    // write. A deleted troop is stored as 0xFFFF, the 16-bit form of -1.
    if (size >= 3 && contains(kTroopOpcodes, code[pos])) {
      uint8_t* operand = code.data() + pos + 1;
      write_le16(operand, static_cast<uint16_t>(renumbered(microcode_operand(operand), s)));
    }
    pos += size;
  }
}

// Covered cells count downwards, so a later slot has a smaller value and is raised by one: with s
// = 3, slot 5's -15 lies below -13 and becomes -14, slot 4. Free cells (-1) match neither test,
// and cells of slot s itself are left alone.
void renumber_cells(int32_t s) {
  EditorDocument& d = editorDoc;
  for (int32_t r = 0; r < d.mapHeight; ++r) {
    for (int32_t c = 0; c < d.mapWidth; ++c) {
      EditorCell& cell = d.cell(c, r);
      const int32_t ref = cell.troopRef;
      if (ref > s)
        cell.troopRef = static_cast<int16_t>(ref - 1);
      else if (ref < kCoveredTroopBase - s)
        cell.troopRef = static_cast<int16_t>(ref + 1);
    }
  }
}

void renumber_victory_conditions(int32_t s) {
  MissionParameters& m = editorDoc.missionParameters;
  for (int slot = 0; slot < kConditionSlots; ++slot)
    for (int entry = 0; entry < kConditionEntries; ++entry)
      if (contains(kTroopConditionKinds, m.conditionKind[slot][entry]))
        m.conditionValue1[slot][entry] = static_cast<int16_t>(renumbered(m.conditionValue1[slot][entry], s));
}

// Expects the troop's figures as one unbroken run of n records from `first`, the way place_troop
// appends them. With first = 4 and n = 3, figure 9 becomes 6 in the lists of the other troops.
void remove_figures(int32_t first, int32_t n) {
  EditorDocument& d = editorDoc;
  if (first < 0 || first >= d.editorFigureCount) return;
  n = std::min(n, d.editorFigureCount - first);
  std::move(d.editorFigures + first + n, d.editorFigures + d.editorFigureCount, d.editorFigures + first);
  d.editorFigureCount -= n;
  for (int32_t t = 0; t < d.editorTroopCount; ++t) {
    Troop& troop = d.editorTroops[t];
    for (int i = 0; i < troop_figure_count(troop); ++i)
      if (troop.figureList[i] > first) troop.figureList[i] = static_cast<uint16_t>(troop.figureList[i] - n);
  }
}

void remove_troop_record(int32_t s) {
  EditorDocument& d = editorDoc;
  const int32_t count = d.editorTroopCount;
  std::move(d.editorTroops + s + 1, d.editorTroops + count, d.editorTroops + s);
  std::move(d.troopUnitTypes + s + 1, d.troopUnitTypes + count, d.troopUnitTypes + s);
  // The shift leaves a second copy of the last troop here, so the slot is emptied.
  d.editorTroops[count - 1] = Troop{};
  d.troopUnitTypes[count - 1] = 0;
  d.editorTroopCount = count - 1;
}

// Frees every cell of troop value v and deletes the order event of its anchor.
void free_troop_cells(int32_t v) {
  EditorDocument& d = editorDoc;
  // Turns either form into the other: 4 gives -14 and -14 gives 4, so both anchor and covered
  // cells are found whichever one v is.
  const int32_t other = -v + kCoveredTroopBase;
  for (int32_t c = 0; c < d.mapWidth; ++c) {
    for (int32_t r = 0; r < d.mapHeight; ++r) {
      EditorCell& cell = d.cell(c, r);
      if (cell.troopRef != v && cell.troopRef != other) continue;
      // Only the anchor has a troopRef of 0 or more, so this has to be tested before the reference
      // is cleared below.
      if (cell.troopRef >= 0 && cell.troopEvent >= 0 && cell.troopEvent < d.eventCount)
        delete_event(c, r, EventReference::Troop);
      cell.troopRef = kNoTroop;
      cellMarks[r][c] &= static_cast<uint8_t>(~kMarkUnit);
      update_minimap_cell(c, r);
    }
  }
  delete_troop(v);
}

}  // namespace

void delete_troop(int32_t v) {
  EditorDocument& d = editorDoc;
  // A covered value of -13 gives slot 3. Values from -2 to -9 come out negative and are refused
  // with -1.
  const int32_t s = v >= 0 ? v : (v < -1 ? -v + kCoveredTroopBase : -1);
  if (s < 0 || s >= d.editorTroopCount) return;
  const Troop& troop = d.editorTroops[s];
  const int32_t first = troop.figureList[0];
  const int32_t n = troop_figure_count(troop);

  // The troop's own record takes part in the figure renumbering; it is removed right after.
  remove_figures(first, n);
  remove_troop_record(s);
  renumber_cells(s);
  for (int32_t e = 0; e < d.eventCount && e < kEventSlots; ++e) renumber_event(d.events[e], s);
  renumber_victory_conditions(s);
}

void delete_marked_troops() {
  EditorDocument& d = editorDoc;
  if (editorFrame.drawMode != 0) {
    int32_t col = editorFrame.viewMouseX, row = editorFrame.viewMouseY;
    pixel_to_cell(col, row);
    const int16_t v = d.cell(col, row).troopRef;
    if (referenced_troop(v) >= 0) free_troop_cells(v);
  } else {
    // Only a mark on the anchor selects a troop. Each troopRef is read when its cell is reached,
    // so slots already lowered by earlier deletions are current, and a deleted troop's cells are
    // no longer found.
    for (int32_t c = 0; c < d.mapWidth; ++c)
      for (int32_t r = 0; r < d.mapHeight; ++r)
        if ((cellMarks[r][c] & kMarkUnit) != 0 && d.cell(c, r).troopRef >= 0) free_troop_cells(d.cell(c, r).troopRef);
  }
  editorHooks.repaintMapView();
}
