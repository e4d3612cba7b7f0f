/*
 * Turns a party's stored conditions into German text lines and edits its primary list in place.
 * Conditions lie in parallel arrays for kind and two values, indexed first by slot and then by
 * list and party. The party's count decides which slots are in use, and those are kept packed from
 * slot 0, so appending writes at the count and removing closes the gap.
 */
#include "editor/victory_conditions.h"

#include <algorithm>
#include <cstring>

#include "editor/editor_document.h"
#include "editor/game_tables.h"

namespace {

// The value as a number; -1 as "x".
std::string number(int32_t v) { return v == -1 ? "x" : std::to_string(v); }

// strnlen stops at the array's end, so a name that fills it without a terminator is still read
// correctly. An index outside the troops falls back to the number, and -1 to "x".
std::string troop(int32_t v) {
  if (v >= 0 && v < editorDoc.editorTroopCount) {
    const char* name = editorDoc.editorTroops[v].name;
    return std::string(name, strnlen(name, sizeof editorDoc.editorTroops[v].name));
  }
  return number(v);
}

// Values outside 0..13 show as plain numbers, so 14 gives "14" and -1 gives "x".
std::string area(int32_t v) {
  if (v == 0) return "leer";
  if (v >= 1 && v <= 13) return "Gebiet " + std::to_string(v);
  return number(v);
}

// Only the column decides whether the object is unset.
std::string object(int32_t col, int32_t row) {
  if (col == -1) return "x";
  return "Obj auf " + std::to_string(col) + "," + std::to_string(row);
}

std::string item(int32_t v) {
  if (v >= 0 && v < sfxInfoCount)
    return std::string(sfxInfos[v].name, strnlen(sfxInfos[v].name, sizeof sfxInfos[v].name));
  return number(v);
}

// The octal escapes are single Latin-1 bytes (\366 is ö, \374 ü, \337 ß), so the result is not
// UTF-8. Kinds 6, 8, 9, 11 and 14 use both values.
std::string shown_text(int kind, int32_t v1, int32_t v2) {
  switch (kind) {
    case 0: return "T\366te alle Gegner aus";
    case 1: return "T\366te " + number(v1) + "% aller Gegner";
    case 2: return "T\366te " + troop(v1);
    case 3: return "Besch\374tze " + troop(v1);
    case 4: return number(v1) + "% m\374ssen \374berleben";
    case 5: return area(v1) + " erreichen";
    case 6: return troop(v1) + " mu\337 " + area(v2) + " erreichen";
    case 7: return "Alle Einheiten m\374ssen " + area(v1) + " erreichen";
    case 8: return object(v1, v2) + " zerst\366ren";
    case 9: return object(v1, v2) + " besch\374tzen";
    case 10: return item(v1) + " finden";
    case 11: return item(v1) + " in " + area(v2) + " tragen";
    case 12: return "Zeitlimit: " + number(v1);
    case 13: return "Besch\374tze " + number(v1) + "% aller Arbeiter";
    case 14: return "Betrete " + area(v1) + " f\374r " + number(v2);
    default: return std::string();
  }
}

bool valid_party(int party) { return party >= 0 && party < kMissionParties; }

}  // namespace

std::vector<std::string> describe_victory_condition(int list, int party) {
  std::vector<std::string> lines;
  if (!valid_party(party) || list < 0 || list >= kVictoryLists) return lines;
  const MissionParameters& m = editorDoc.missionParameters;
  // The secondary entries follow those of all parties' primary lists: with four parties, list 1
  // and party 2 give entry 6.
  const int entry = list * kMissionParties + party;
  // The stored count is capped so that a larger one cannot index past the slots.
  const int count = std::min<int>(list == 0 ? m.primaryCount[party] : m.secondaryCount[party], kConditionSlots);
  for (int s = 0; s < count; ++s)
    lines.push_back(shown_text(m.conditionKind[s][entry], m.conditionValue1[s][entry], m.conditionValue2[s][entry]));
  return lines;
}

bool add_victory_condition(int party, int kind) {
  if (!valid_party(party) || kind < 0 || kind >= kVictoryConditionKinds) return false;
  MissionParameters& m = editorDoc.missionParameters;
  if (m.primaryCount[party] >= kConditionSlots) return false;
  // The old count picks the slot and then grows: with 3 conditions, slot 3 is written and the
  // count becomes 4.
  m.conditionKind[m.primaryCount[party]++][party] = static_cast<uint8_t>(kind);
  return true;
}

bool remove_victory_condition(int party, int slot) {
  if (!valid_party(party)) return false;
  MissionParameters& m = editorDoc.missionParameters;
  const int count = std::min<int>(m.primaryCount[party], kConditionSlots);
  if (slot < 0 || slot >= count) return false;
  // Runs upwards so that each slot is read before it is overwritten. Removing slot 1 of 4 copies 2
  // to 1 and 3 to 2, then clears slot 3.
  for (int s = slot; s + 1 < count; ++s) {
    m.conditionKind[s][party] = m.conditionKind[s + 1][party];
    m.conditionValue1[s][party] = m.conditionValue1[s + 1][party];
    m.conditionValue2[s][party] = m.conditionValue2[s + 1][party];
  }
  // The freed slot keeps its old kind, which lies beyond the count and is overwritten by the next
  // append; that append takes over these -1 values.
  m.conditionValue1[count - 1][party] = -1;
  m.conditionValue2[count - 1][party] = -1;
  m.primaryCount[party] = static_cast<uint8_t>(count - 1);
  return true;
}
