#include "editor/game_tables.h"

#include <cstring>

SfxInfo sfxInfos[kSfxInfoSlots];
int32_t sfxInfoCount = 0;
AiTypeName aiTypeNames[kAiTypeNameSlots];
int32_t aiTypeNameCount = 0;

void reset_game_tables() {
  std::memset(sfxInfos, 0, sizeof sfxInfos);
  sfxInfoCount = 0;
  std::memset(aiTypeNames, 0, sizeof aiTypeNames);
  aiTypeNameCount = 0;
}
