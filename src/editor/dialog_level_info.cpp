/*
 * Moves the level properties between editorDoc and a LevelInfo that holds its own copies, so edits
 * reach the document only through apply_level_info. The texts live there in fixed-size character
 * fields, which the two templates convert from and to strings.
 */
#include "editor/dialog_level_info.h"

#include <cstring>

#include "editor/editor_document.h"

namespace {

template <size_t N>
std::string text_of(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Copies the text cut to the field's room and ends it after its last character.
template <size_t N>
void store_text(char (&field)[N], std::string_view text) {
  // One byte is reserved for the terminating zero: a field of 50 keeps 49 characters.
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  text.copy(field, n);
  field[n] = '\0';
}

}  // namespace

LevelInfo open_level_info() {
  EditorDocument& d = editorDoc;
  MissionParameters& m = d.missionParameters;
  if (m.mainVictoryCondition >= kMainVictoryConditions) m.mainVictoryCondition = 0;
  LevelInfo info;
  info.levelName = text_of(d.levelName);
  info.generalDescription = text_of(d.generalDescription);
  info.specialDescription = text_of(d.specialDescription);
  info.mainVictoryCondition = m.mainVictoryCondition;
  info.multiplayer = m.multiplayer != 0;
  return info;
}

void apply_level_info(const LevelInfo& info) {
  EditorDocument& d = editorDoc;
  store_text(d.levelName, info.levelName);
  store_text(d.generalDescription, info.generalDescription);
  store_text(d.specialDescription, info.specialDescription);
  // The range is checked before narrowing to uint8_t, where 256 would otherwise turn into a
  // valid-looking 0.
  if (info.mainVictoryCondition >= 0 && info.mainVictoryCondition < kMainVictoryConditions)
    d.missionParameters.mainVictoryCondition = static_cast<uint8_t>(info.mainVictoryCondition);
  d.missionParameters.multiplayer = info.multiplayer ? 1 : 0;
}
