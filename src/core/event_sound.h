// The battle's troop and event sounds: continuous sounds (troop noise, footsteps, battle cries)
// summed per frame and mixed onto two repeating slots, one-shot sounds at a map position that fade
// with the distance from the view centre, and unit speech chosen from the unit sound sets.
#pragma once

#include <cstdint>

#include "platform/sound/sound.h"

// Kinds of play_event_sound.
enum : int {
  EVENT_SOUND_NOISE = 0,
  EVENT_SOUND_FOOTSTEP = 1,
  EVENT_SOUND_FOOTSTEP2 = 2,
  EVENT_SOUND_CRY = 3,
  EVENT_SOUND_LOUDNESS = 4,
  EVENT_SOUND_RESET = 5,
  EVENT_SOUND_MIX = 6,
  EVENT_SOUND_ONESHOT = 7,
  EVENT_SOUND_SPEECH = 8,
  EVENT_SOUND_AMBIENT = 9,
};

constexpr int SOUND_CATEGORIES = 5;
constexpr int MAX_SOUND_REQUESTS = 50;
constexpr int EVENT_SOUND_SLOTS = 2;
constexpr int MAX_HEARING_DISTANCE = 12;
constexpr int FIRST_BATTLE_CRY = 52000;
constexpr int BATTLE_CRY_COUNT = 54;

constexpr int UNIT_SOUND_SETS = 256;
constexpr int UNIT_SOUND_SET_BYTES = 112;  // 28 pairs {uint16 first sound index, uint16 variants}
constexpr int UNIT_SOUND_PAIRS = 28;
constexpr int UNIT_SOUND_TABLE_BYTES = UNIT_SOUND_SETS * UNIT_SOUND_SET_BYTES;

// Realms of the speech choice.
enum : int { REICH1 = 1, REICH3 = 3, REICH4 = 4 };

extern const int distanceWeight[MAX_HEARING_DISTANCE + 1];
extern const int groundSoundOffset[30];
extern uint8_t unitSoundTable[UNIT_SOUND_TABLE_BYTES];

// One continuous request of a frame; the category records have the same layout.
struct SoundRequest {
  uint16_t sound;  // 0: free
  int32_t loudness;
  int16_t troop;
  int32_t priority;
  int32_t category;
};

struct EventSoundSlot {
  uint16_t sound;
  int16_t volume;
  int16_t troop;
  int32_t category;
  int16_t handle;  // sample handle index, -1 none
};

extern SoundRequest soundCategories[SOUND_CATEGORIES];
extern SoundRequest soundRequests[SOUND_CATEGORIES][MAX_SOUND_REQUESTS];
extern int32_t soundRequestCount[SOUND_CATEGORIES];
extern EventSoundSlot eventSoundSlots[EVENT_SOUND_SLOTS];

// What the event sounds read of a troop.
struct EventSoundTroop {
  int side = 0;
  int figureCount = 0;
  int fullStrength = 0;
  int32_t groupLink = 0;
  int32_t aiStance = 0;
  int soundSetSingle = 0;  // the set while a single figure outside a group
  int soundSet = 0;
};

// Fills unitSoundTable from the start of the unit archive's data file (zeros where it is short).
void load_unit_sound_table();
// Puts a unit file's own sound set (112 bytes) at set `index` of unitSoundTable; nothing for an
// index outside 0..255.
void store_unit_sound_set(int index, const uint8_t* set);

// The distance steps of a map position from the view centre.
int event_sound_distance(int column, int row);

// The battle's one entry for troop and event sounds; see the kinds above.
void play_event_sound(int column, int row, int cell, int kind, int troop, int sound, int value);

void on_event_slot0_end(plat::HSAMPLE handle);
void on_event_slot1_end(plat::HSAMPLE handle);

// Clears the requests, the slots and the unit sound table (tests).
void reset_event_sounds();
