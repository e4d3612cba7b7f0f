// The first step of a load: the whole save file, held in memory, is walked section by section and
// every tag, count and size is checked against what is left of the file and against the tables it
// will fill (810 troops, 4100 figures, 20 figures a troop, 1024 events, 300 effect slots). The
// blocks of other objects are measured by their owners (dataHooks.readSaveBlock without apply).
// Nothing of the running game changes here; the result points into the file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/troops/effect_slot.h"
#include "data/save_game_format.h"

struct SavedRange {
  const uint8_t* at = nullptr;
  size_t size = 0;
};
struct SavedTroop {
  int slot;
  const uint8_t* troop;  // 509 bytes
  const uint8_t* path;   // 40 bytes
  SavedRange code;       // the event-code buffer, its whole capacity
};
struct SavedFigure {
  int slot;
  bool hero;              // a 108-byte record
  const uint8_t* record;  // 68 or 108 bytes
  const uint8_t* motion;  // 117 bytes
};

struct SaveImage {
  // Battle saves
  int32_t width = 0, height = 0, cells = 0;
  const uint8_t* hostility = nullptr;
  int32_t tileElementCount = 0, mapObjectCount = 0, levelObjectCount = 0;
  int32_t playArea[4] = {};
  const uint8_t* viewRect = nullptr;
  const uint8_t* neighbourSteps = nullptr;
  int32_t colourPitch = 0;
  const uint8_t* colourMap = nullptr;  // colourPitch x height bytes
  const uint8_t* mapCells = nullptr;
  std::vector<SavedTroop> troops;
  std::vector<SavedFigure> figures;
  const uint8_t* tileElements = nullptr;
  const uint8_t* levelObjects = nullptr;
  const uint8_t* mapObjects = nullptr;
  const uint8_t* effectSlots = nullptr;  // 300 x 38 bytes
  SavedRange events[kSavedEvents];
  SavedRange particles[kEffectSlots];
  const uint8_t* troopEffects = nullptr;
  int32_t complexCount = 0, definitionCount = 0, blobSize = 0;
  const uint8_t* cellAreas = nullptr;
  const uint8_t* complexes = nullptr;
  const uint8_t* definitions = nullptr;
  const uint8_t* blob = nullptr;
  SavedRange playerTable;
  SavedRange commandBar;
  const uint8_t* referee = nullptr;  // the referee block (refereeBytes), null when absent
  size_t refereeBytes = 0;
  const uint8_t* loot = nullptr;
  // "SAVEPASSES": the control scan part (null when the section is absent), the sight pass's cursor
  // and fading map, and the two sight maps of `cells` bytes each.
  const uint8_t* controlScan = nullptr;
  int32_t sightCursor = 0, sightDecayIndex = 0;
  const uint8_t* sightMaps[2] = {};
  // "SAVEDICE  ": the state of the battle's dice, when the file holds it.
  bool diceSaved = false;
  uint32_t diceState = 0;

  // Both kinds
  uint32_t settings = 0, settings2 = 0;
  SavedRange worldClock;
  const uint8_t* menuPosition = nullptr;
  bool campaignTag = false;  // "SAVEKAMP  " was there
  SavedRange campaign;
  const uint8_t* gameClock = nullptr;  // null when the section is absent
};

enum SaveCheck : int { SAVE_FILE_OK = 0, SAVE_FILE_NOT_A_SAVE = 1, SAVE_FILE_DAMAGED = 2 };

// Checks the file and fills `out`. SAVE_FILE_NOT_A_SAVE when the first 10 bytes are not the version
// tag (compared without regard to case); SAVE_FILE_DAMAGED with `what` naming the part that failed.
int parse_save_image(const uint8_t* bytes, size_t size, bool campaign, SaveImage* out, const char** what);
