// "Infotexte" of the mission parameters sheet: the three victory texts of one condition slot, list
// (primary, secondary) and party; and the sheet's "Microcode" page, taken on apply.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct InfoTexts {
  std::string description;  // "Beschreibung"
  std::string success;      // "Erfolg"
  std::string impossible;   // "Unmöglich"
};

// The texts the edits show; empty ones for a slot, list or party out of range.
InfoTexts open_info_texts(int32_t slot, int32_t list, int32_t party);
// "OK": the three texts replace the stored ones (an empty edit leaves no text). Out of range does
// nothing. "Abbrechen" needs nothing.
void apply_info_texts(int32_t slot, int32_t list, int32_t party, const InfoTexts& texts);

// Apply on the "Microcode" page: the edit's text becomes the mission's global microcode text.
void apply_mission_microcode(std::string_view text);
