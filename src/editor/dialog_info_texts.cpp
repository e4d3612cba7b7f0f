/*
 * Copies a party's three victory texts between editorDoc and the dialog, and stores the mission's
 * microcode text.
 */
#include "editor/dialog_info_texts.h"

#include "editor/editor_document.h"

namespace {

// Points to the first of three consecutive strings in the order description, success, impossible;
// null tells both callers that an index is out of range.
std::string* texts_of(int32_t slot, int32_t list, int32_t party) {
  if (slot < 0 || slot >= kConditionSlots || list < 0 || list >= kVictoryLists || party < 0 || party >= kMissionParties)
    return nullptr;
  return editorDoc.victoryTexts[slot][list][party];
}

}  // namespace

InfoTexts open_info_texts(int32_t slot, int32_t list, int32_t party) {
  const std::string* t = texts_of(slot, list, party);
  if (t == nullptr) return {};
  return {t[0], t[1], t[2]};
}

void apply_info_texts(int32_t slot, int32_t list, int32_t party, const InfoTexts& texts) {
  std::string* t = texts_of(slot, list, party);
  if (t == nullptr) return;
  t[0] = texts.description;
  t[1] = texts.success;
  t[2] = texts.impossible;
}

void apply_mission_microcode(std::string_view text) { editorDoc.missionMicrocodeText = std::string(text); }
