/*
 * Changes a troop's layout at once, and reads or writes its other properties in the document. Both
 * layout changes go through relayout_troop, which saves the old state, unmarks the troop, changes
 * it, tests the result, rolls back if needed and marks it again. The troop record, its figures and
 * the marks on the cells have to agree, so the order of these steps matters. The property
 * functions address the troop by slot instead of by cell and leave the layout alone.
 */
#include "editor/dialog_unit_properties.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "editor/editor_document.h"
#include "editor/formation_layout.h"
#include "editor/hex_grid.h"
#include "editor/hooks.h"
#include "editor/level_compiler.h"
#include "editor/troop_marks.h"

const std::array<FormationChoice, 7> kFormationChoices{{{"Horde", kHorde},
                                                        {"Karree", kKarree},
                                                        {"Keil", kKeil},
                                                        {"Reihe 1", kReihe1},
                                                        {"Reihe 2", kReihe2},
                                                        {"Reihe 3", kReihe3},
                                                        {"Pl\344nkel", kPlaenkel}}};

namespace {

// Every figure of the troop stands inside the map, on a free cell or one of its own.
bool troop_fits(int32_t slot, CellPos anchor) {
  const EditorDocument& d = editorDoc;
  return every_further_figure_cell(slot, anchor, [&](CellPos c) {
    if (!d.in_map(c.col, c.row)) return false;
    const int16_t ref = editorDoc.cell(c.col, c.row).troopRef;
    return ref == kNoTroop || referenced_troop(ref) == slot;
  });
}

// Frees the troop's further figures, applies `change` to its record and figures, and marks it
// again; when the new layout does not fit, the old record and figures come back.
template <class Change>
bool relayout_troop(int32_t col, int32_t row, Change change) {
  EditorDocument& d = editorDoc;
  if (!d.in_map(col, row)) return false;
  const int32_t slot = d.cell(col, row).troopRef;
  // Only an anchor holds a slot number of 0 or more; a free cell has -1 and a cell covered by
  // troop 3 has -13, so both are refused.
  if (slot < 0 || slot >= d.editorTroopCount) return false;
  const CellPos anchor{col, row};
  Troop& troop = d.editorTroops[slot];
  const Troop oldTroop = troop;
  std::vector<std::pair<int, Figure>> oldFigures;
  for (int i = 0; i < troop_figure_count(troop); ++i) {
    const int figure = troop_member(troop, i);
    if (figure < d.editorFigureCount) oldFigures.emplace_back(figure, d.editorFigures[figure]);
  }

  // Has to come before the change: the call gets only slot and anchor, so the records must still
  // describe the old layout.
  unmark_troop(slot, anchor);
  change(troop, std::span<Figure>(d.editorFigures, kEditorFigureSlots));
  const bool fits = troop_fits(slot, anchor);
  if (!fits) {
    troop = oldTroop;
    for (const auto& [figure, old] : oldFigures) d.editorFigures[figure] = old;
  }
  // Runs in both outcomes, marking either the new layout or the restored one.
  mark_troop(slot, anchor);
  if (editorHooks.repaintMapView) editorHooks.repaintMapView();
  return fits;
}

}  // namespace

bool change_troop_formation(int32_t col, int32_t row, int32_t formation) {
  return relayout_troop(col, row, [formation](Troop& troop, std::span<Figure> figures) {
    // Kept because the facing is reset to 0 below; a troop with facing 2 is laid out facing 0 and
    // then turned by 2 steps.
    const int32_t facing = troop.facing;
    layout_formation(troop, figures, formation);
    // A KARREE that has no ring for the troop's size lays out nothing and records nothing.
    if (formation == kKarree && troop.formation != kKarree) return;
    troop.facing = 0;  // the layout faces the figures to 0; the troop turns with them
    rotate_formation(troop, figures, facing);
  });
}

bool turn_troop(int32_t col, int32_t row, int32_t steps) {
  return relayout_troop(col, row,
                        [steps](Troop& troop, std::span<Figure> figures) { rotate_formation(troop, figures, steps); });
}

namespace {

constexpr int32_t kRealms = 12;
constexpr size_t kTroopNameKept = 78;
constexpr uint8_t kCampaignBit = 0x80;

bool troop_slot_in_use(int32_t slot) { return slot >= 0 && slot < editorDoc.editorTroopCount; }

}  // namespace

bool troop_has_level(int32_t slot) {
  if (!troop_slot_in_use(slot)) return false;
  // The unit type is kept in an array beside the troops, under the same slot.
  const int32_t type = editorDoc.troopUnitTypes[slot];
  return is_hero_unit_type(type) != 0 || is_levelled_unit_type(type) != 0;
}

TroopProperties troop_properties(int32_t slot) {
  TroopProperties p;
  if (!troop_slot_in_use(slot)) return p;
  const Troop& t = editorDoc.editorTroops[slot];
  // strnlen stops at the field's size, so a text that fills it without a terminating zero is not
  // read past the end.
  p.troopName.assign(t.text, strnlen(t.text, sizeof t.text));
  p.realm = t.side;
  p.aiMode = t.aiStance;
  p.item = t.items[0];
  p.inCampaign = (t.troopFlags & kCampaignBit) != 0;
  p.level = t.level;
  return p;
}

void apply_troop_properties(int32_t slot, const TroopProperties& p) {
  if (!troop_slot_in_use(slot)) return;
  Troop& t = editorDoc.editorTroops[slot];
  if (p.realm >= 0 && p.realm < kRealms) t.side = static_cast<uint8_t>(p.realm);
  t.aiStance = p.aiMode & 0xFF;
  if (p.item >= 0 && p.item <= 255) t.items[0] = static_cast<uint8_t>(p.item);
  // Clearing the whole field first keeps the tail of a longer old name from staying behind a
  // shorter new one.
  std::memset(t.text, 0, sizeof t.text);
  std::memcpy(t.text, p.troopName.data(), std::min(p.troopName.size(), kTroopNameKept));
  // Only bit 0x80 changes; the other flags keep their values.
  t.troopFlags = static_cast<uint8_t>(p.inCampaign ? t.troopFlags | kCampaignBit : t.troopFlags & ~kCampaignBit);
  if (troop_has_level(slot) && p.level >= 1 && p.level <= 3) t.level = static_cast<uint8_t>(p.level);
}
