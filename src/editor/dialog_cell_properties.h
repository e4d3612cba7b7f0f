// What the cell dialogs "Objekteigenschaften", "Kacheleigenschaften" and "Spezialeffekte /
// Gegenstände" do to the cell under the mouse.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

constexpr int32_t kRadiusEffectKind = 31;  // the effect kind with a radius and a direction
constexpr int32_t kEffectRadiusLimit = 250;
constexpr int32_t kListedFlammabilities = 4;  // "Brennbarkeit 0".."Brennbarkeit 3"

extern int32_t lastEffect;  // the effect chosen last, preselected for a cell without one

// Whether the effect entry (1-based, 0 "Leer") is of the kind with a radius and a direction.
bool is_radius_effect(int32_t effect);

// "Hochschieben" / "Runterschieben": swaps object `index` with the one before or after it, each
// with its graphic, position and hit points; false when there is none.
bool move_cell_object(int32_t col, int32_t row, int32_t index, int32_t direction);
// "Löschen": removes object `index`, the later ones move down; the list selection afterwards (the
// same index, or the new last one; -1 when the cell has no object left or none was removed).
int32_t delete_cell_object(int32_t col, int32_t row, int32_t index);

// The phases "Phase:" offers for the cell's first object: 0 "Normal" always, 1 "Normal offen" when
// its type has the phase "Offen" and is a gate, 2..4 "Zerstört 1".."3" by the type's phase bits.
std::vector<int32_t> object_phase_choices(int32_t col, int32_t row);
// "Hitpoints:" of object `index`: false (edit disabled and empty) when its type has no phases;
// otherwise its hit points, or the type's default when they are -1.
bool object_hit_points(int32_t col, int32_t row, int32_t index, int32_t& hitPoints);

// Button 1 of "Objekteigenschaften". The hit points text (read as atoi reads it) goes to object
// `index` when its type has phases. Then the phase (one of object_phase_choices, -1 none chosen):
// a first object with a terrain footprint gives back the terrain of its old phase's footprint and
// writes the new one; the lock (bit 0 of objectFlags) is stored when "Normal offen" is offered.
// Changed cells are recoloured on the minimap; the map view is repainted.
void apply_object_properties(int32_t col, int32_t row, int32_t index, std::string_view hitPointsText, int32_t phase,
                             bool locked);

// The controls of "Kacheleigenschaften"; -1 in a list means no entry is chosen.
struct TilePropertyChoice {
  int32_t height = 0;
  int32_t terrainType = -1;   // the effective type: terrainOverride unless 255, else terrainType
  int32_t flammability = -1;  // only 0..3 are listed
};
TilePropertyChoice tile_property_choice(int32_t col, int32_t row);
// Button 1: the height; the type into terrainOverride when the cell has one, else terrainType; the
// flammability; a list without a chosen entry leaves its field.
void apply_tile_property_choice(int32_t col, int32_t row, const TilePropertyChoice& choice);

// "Schließen" of "Spezialeffekte / Gegenstände": `effect` and lastEffect = the chosen entry (0
// "Leer"). For a radius effect the radius text is stored when it is a number below 250 and the
// direction when one is chosen (>= 0); another effect clears both bytes, "Leer" keeps them.
void apply_effect_choice(int32_t col, int32_t row, int32_t effect, std::string_view radiusText, int32_t direction);
// The entry the combo box selects at opening: the cell's effect, or lastEffect without one.
int32_t effect_choice_at_opening(int32_t col, int32_t row);

// lastEffect 0.
void reset_cell_dialogs();
