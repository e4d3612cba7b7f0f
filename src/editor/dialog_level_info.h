// "Leveleigenschaften": the level's name and texts, its main victory condition and whether it is a
// multiplayer level.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int32_t kMainVictoryConditions = 6;  // "Feldschlacht" .. "Vernichten"

struct LevelInfo {
  std::string levelName;
  std::string generalDescription;
  std::string specialDescription;
  int32_t mainVictoryCondition = 0;
  bool multiplayer = false;
};

// The values the dialog shows; a main victory condition of 6 or more is first set to 0 in the
// document.
LevelInfo open_level_info();

// "Schließen": the texts are stored cut to 49, 1549 and 399 characters; the condition (0..5; another
// value keeps the old one) and the multiplayer flag.
void apply_level_info(const LevelInfo& info);
