// The editor's tables of game data that the event code and the mission parameters name: the
// special effects and items of "SfxInfo.txt" and the computer players' AI types of "KITypen.txt".
// The data loader fills them at start-up; until then (and after a reset) they are empty.
#pragma once

#include <cstdint>

constexpr int kSfxInfoSlots = 256;  // a cell's effect byte names entries 1..255
constexpr int kAiTypeNameSlots = 64;

struct SfxInfo {
  char name[64];
  int16_t value;
  int16_t kind;     // the low byte is the compiled kind
  int32_t graphic;  // -1 none
  int32_t itemId;   // -1: the entry is no item
};

struct AiTypeName {
  char name[30];
  int16_t aiMode;
};

extern SfxInfo sfxInfos[kSfxInfoSlots];
extern int32_t sfxInfoCount;
extern AiTypeName aiTypeNames[kAiTypeNameSlots];
extern int32_t aiTypeNameCount;

// "SfxInfo.txt" (lines "name;value;kind;graphic;item id") and "KITypen.txt" ("name;AI mode") from
// the start folder; lines beyond a table's slots are dropped. 0 when the file is missing.
int load_sfx_info();
int load_ai_types();

// Both tables empty.
void reset_game_tables();
