// The battle's background sounds: the ambient list read from "Sounds.txt", the background rows
// (wind, water, fire, forest) whose loudness follows the cells of their kind on screen, the rows
// that restart themselves from end-of-sample handlers, and the bird calls.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/sound/sound.h"

constexpr int MAX_AMBIENT_SOUNDS = 250;
constexpr int AMBIENT_KINDS = 100;
constexpr int AMBIENT_ROWS = 15;
constexpr uint8_t AMBIENT_NO_HANDLE = 255;
constexpr int AMBIENT_DEFAULT_VOLUME = 80;

// Ambient kinds.
enum : int {
  AMBIENT_WIND = 30,
  AMBIENT_WATER = 31,
  AMBIENT_FOREST = 32,
  AMBIENT_FIRE = 33,
  AMBIENT_THUNDER = 39,
  AMBIENT_WATERFALL = 40,
  AMBIENT_FOREST_NIGHT = 41,
  AMBIENT_CAVE = 42,
  AMBIENT_LAVA = 43,
  AMBIENT_DOOR = 44,
  AMBIENT_GATE = 45,
  AMBIENT_SWITCH = 46,
};

// Background rows.
enum : int { ROW_WIND = 0, ROW_WATER = 1, ROW_FIRE = 2, ROW_FOREST = 3 };

struct AmbientSound {
  const uint8_t* data;  // sample data in the mapped sound archive; null: free entry
  int32_t size;
  int32_t volume;  // relative volume 0..127
};

struct AmbientRow {
  std::atomic<uint8_t> handle{AMBIENT_NO_HANDLE};  // sample handle index
  std::atomic<uint8_t> entry{0};                   // ambient list entry it plays
};

extern AmbientSound ambientSounds[MAX_AMBIENT_SOUNDS];
extern int32_t ambientFirst[AMBIENT_KINDS];
extern int32_t ambientCount[AMBIENT_KINDS];
extern AmbientRow ambientRows[AMBIENT_ROWS];
// Cells of each row's kind drawn in the current frame (counted by the battle view).
extern int32_t ambientLevels[AMBIENT_ROWS];
extern int32_t birdCallTime;

// Rebuilds the ambient list from "Sounds.txt" (the file in the data folders, else the built-in
// copy).
void load_ambient_sounds();
// Adds the pieces of one line ("60050,90; 60051") to the list under `kind`.
void parse_ambient_list(const char* text, int kind);
// A random list entry of the kind, or -1 when it has none.
int random_ambient_entry(int kind);

// Once a battle frame: the wind, water, forest and fire rows and the bird calls.
void update_ambient_sounds();
// The row's volume for an entry: scaled by the background class volume, the given volume (-1:
// none) and the row's level against the screen width.
int ambient_row_volume(int entry, int row, int volume);
void start_ambient_row(int kind, int row, int volume);
void adjust_ambient_row(int kind, int row, int volume);
void stop_ambient_row(int row);

// End-of-sample handlers of the self-restarting rows.
void on_wind_sample_end(plat::HSAMPLE handle);
void on_water_sample_end(plat::HSAMPLE handle);
void on_forest_sample_end(plat::HSAMPLE handle);

// Rows to no handle and levels to 0 (at each level load).
void reset_ambient_rows();
// Empties the list and the rows (tests).
void reset_ambient_sounds();
