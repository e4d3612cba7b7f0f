// "Einheiteneigenschaften": the formation and the turns of the troop anchored on a cell, which act at
// once. The troop's further figures are freed, laid out anew and marked again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The formations that "Einheiteneigenschaften" and "Formation festlegen" offer, in list order
// (names in code page 1252).
struct FormationChoice {
  const char* name;
  int32_t bits;
};
extern const std::array<FormationChoice, 7> kFormationChoices;

// Lays the troop anchored on (col, row) out in the formation (bits 1..64), turned to its facing.
// Refused (false, troop and cells unchanged) when the cell anchors no troop or when a figure would
// stand off the map or on a cell of another troop.
bool change_troop_formation(int32_t col, int32_t row, int32_t formation);

// "Links" (-1) and "Rechts" (+1): turns the troop anchored on (col, row) one step; refused as above.
bool turn_troop(int32_t col, int32_t row, int32_t steps);

// Whether "Stufe" applies to the troop: its unit type is a hero or a levelled type.
bool troop_has_level(int32_t slot);

// The values of "Einheiteneigenschaften" that button 1 stores.
struct TroopProperties {
  std::string troopName;  // code page 1252; at most 78 characters are kept
  int32_t realm = 0;      // 0..11
  int32_t aiMode = 0;     // the low byte is stored
  int32_t item = 0;       // 0 "Leer", else an item id of sfxInfos
  bool inCampaign = false;
  int32_t level = 1;  // 1..3, stored only where troop_has_level
};
TroopProperties troop_properties(int32_t slot);
// Stores the values into troop `slot`; a realm outside 0..11, an item outside 0..255 or a level
// outside 1..3 keeps the field (a list without a chosen entry).
void apply_troop_properties(int32_t slot, const TroopProperties& p);
