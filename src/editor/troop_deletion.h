// Deleting troops from the document ("Einheit löschen", "markierte Einheiten löschen", and the
// level size dialog for troops that leave the map). A troop goes with its figures, and every
// reference to a troop slot is renumbered so that it still names the same troop:
// - the troopRef of the map's cells (anchors hold the slot, further figures -10 - slot);
// - the first operand of every instruction that names a troop (KOLONNE, KAMPFGRUPPE_MITGLIED,
//   SCHUTZ, TÖTE_EINHEIT, EINHEIT_ERREICHE, BESCHÜTZE_EINHEIT) in every event of the document, troop
//   orders and tile events alike, each walked instruction by instruction within its stored length;
// - the first value of the victory conditions that name a troop ("Töte Einheit", "Beschütze
//   Einheit", "Einheit erreicht Gebiet").
// A reference to a later slot is lowered by one; one to the deleted slot becomes -1 (no troop).
#pragma once

#include <cstdint>

// Removes the troop that troop value v names (a slot, or -10 - slot for a further figure's cell):
// its figure records (later figures move down, and the figure indices of the other troops with
// them), its troop record and unit type (later troops move down one slot) and renumbers the
// references as above. A value that names no troop in use does nothing. The troop's cells and its
// order event are the caller's to clear.
void delete_troop(int32_t v);

// Draw mode: the troop standing on the cell under the mouse (viewMouseX, viewMouseY). Select mode:
// each unit-marked troop, the map scanned column by column, each taken at the slot it has when it
// is reached. For each, its cells are freed (troopRef -1, unit mark cleared, minimap recoloured), the
// order event of its anchor is deleted, and then the troop itself (delete_troop). The map view is
// repainted.
void delete_marked_troops();
