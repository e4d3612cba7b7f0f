// The pages "Environment" and "Startbedingungen" of the sheet "Globale Missionsparameter": the
// values their controls show, read from the mission record when a page becomes active, and written
// back into it when the page is left. Plain values, so that the window only moves them in and out
// of its controls.
#pragma once

#include <cstdint>

#include "editor/mission_parameters.h"

// "Environment": time of day, wind, rain and fog. Combo values are list indices.
struct EnvironmentPage {
  int32_t startTime = 0;        // edit "Tageszeit", hours * 100 + minutes
  int32_t windDirection = 0;    // the checked one of the eight radio buttons, 0 top .. 7 top left
  int32_t windStrength = 0;     // shown on the wind button, 0..4
  int32_t windVariability = 0;  // the four variability entries
  int32_t weather = 0;          // "starker Regen" .. "starker Schneefall"
  int32_t weatherVariability = 0;
  int32_t fogStrength = 0;  // "kein Nebel" .. "starker Nebel"
  int32_t fogVariability = 0;
};

EnvironmentPage show_environment_page(const MissionParameters& m);
void take_environment_page(MissionParameters& m, const EnvironmentPage& page);
// One click on the wind button: one stronger, from 4 back to 0.
int32_t next_wind_strength(int32_t strength);

// "Startbedingungen": one column a party.
struct StartColumn {
  int32_t side = 0;            // the twelve realm names
  int32_t aiTypeLine = -1;     // line of "KITypen.txt" whose mode the party has, -1 none
  int32_t deploymentArea = 0;  // "leer", "Gebiet 1" .. "Gebiet 13"
  int32_t specialArea = 0;
  int32_t gold = 0;        // "Gold:"
  int32_t maxTroops = 0;   // "Eht:"
  uint8_t troopKinds = 0;  // the eight boxes, bits 0..7
};

// Party 0..3.
StartColumn show_start_column(const MissionParameters& m, int party);
// A column without an AI type line (-1, or none of the table's) keeps the party's AI type; side and
// areas keep to their 4 bits.
void take_start_column(MissionParameters& m, int party, const StartColumn& column);

// "Siegbedingungparameter": the groups of fields a condition kind uses, and the values of its
// first and second value in those fields.
enum VictoryField : uint32_t {
  kFieldPercent = 1,  // "Prozent"
  kFieldTroop = 2,    // "Einheit"
  kFieldArea = 4,     // "Gebiet"
  kFieldObject = 8,   // "Objekt": column and row
  kFieldItem = 16,    // "Gegenstand": index into sfxInfos
  kFieldTime = 32,    // "Zeit"
};
// The fields of kind 0..14; 0 for kind 0 and any other.
uint32_t victory_condition_fields(int kind);

struct VictoryValues {
  int32_t percent = -1, troop = -1, area = -1, objectCol = -1, objectRow = -1, item = -1, time = -1;
};
// The condition's two values spread over the fields its kind uses (the others stay -1).
VictoryValues victory_values_of(int kind, int32_t first, int32_t second);
// The fields the kind uses gathered back into its first and second value; the value a kind does not
// use stays as it was.
void victory_values_into(int kind, const VictoryValues& values, int32_t& first, int32_t& second);

// "Setzen" of "Einheit": the troop on the first unit-selected cell, column by column, as anchor or
// with a further figure; -1 when none.
int32_t first_selected_troop();
// "Setzen" of "Objekt": the first object-selected cell, column by column, whose first object is of a
// special type (several pieces or any phase); false when none.
bool first_selected_special_object(int32_t& col, int32_t& row);
