// "Optionen": the check boxes of the editor options and the autosave interval.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct OptionsChoice {
  bool wholeBigTiles = false;       // 1016
  bool autoTransitions = false;     // 1025
  bool randomTiles = false;         // 1027
  bool showTransitions = false;     // 1026
  bool mainAnimation = false;       // 1028
  bool mouseScroll = false;         // 1017
  bool magnetSnap = false;          // no control of its own in the original dialog resource
  bool showAdjacentTiles = false;   // 1029
  bool keepHeight = false;          // 1071
  bool autosaveOn = false;          // 1031
  bool overviewVisibility = false;  // 1170
  std::string autosaveMinutes;      // edit 1000
};

// The options as the dialog shows them.
OptionsChoice open_options();

// Button 1: every option takes its check box; autosaveMinutes takes the edit's unsigned decimal number
// when the text is one and keeps its value otherwise. The toolbar toggles and the autosave timer are
// the window's to renew.
void apply_options(const OptionsChoice& choice);
