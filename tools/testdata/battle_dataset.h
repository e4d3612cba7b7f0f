// The game's generated data set for whole battles, and levels to fight on it.
//
// The data set holds the editor's archives (editor_dataset.h: "art_grf", "patch" and "obj" under art/)
// with unit types that fight: "new_unit" holds the types of battle_ids, each figure with the
// stand, walk, strike, fall and shoot animations the troops use, their sprites in "grf"; "sfx_grf"
// (art/) holds the effects' colour banks; save/modelle holds a small mesh or picture under every name
// the game's model list loads when a display mode starts. Written into one folder with the registry values
// "GH2_GRF", "GH2_ART" and "GH2_SAVE" pointing into it, as the game finds its data.
//
// A battle level is a small map of ground tiles of the data set with a few map objects and two
// armies facing each other across it, written with the level writer (level_files.h).
#pragma once

#include <cstdint>
#include <string>

#include "testdata/editor_dataset.h"
#include "testdata/level_files.h"

namespace testdata {

namespace battle_ids {
// Unit types (entries of "new_unit").
constexpr int kSwordsmen = 0;
constexpr int kSpearmen = 1;
constexpr int kArchers = 2;
constexpr int kCavalry = 3;
constexpr int kUnitTypes = 4;
// Realm codes of the two armies; the battle start gives them to players 0 and 1.
constexpr uint8_t kFirstRealm = 1;
constexpr uint8_t kSecondRealm = 4;
}  // namespace battle_ids

struct DatasetPainter;

struct BattleDatasetOptions {
  uint32_t seed = 1;
  const DatasetPainter* painter = nullptr;  // pictures in place of the patterns (dataset_painter.h)
  // Each unit type twice: types kUnitTypes.. are the second realm's copies, so a painter can give
  // each side its colour.
  bool typesPerRealm = false;
};

DatasetFiles build_battle_dataset(const BattleDatasetOptions& options);
inline DatasetFiles build_battle_dataset(uint32_t seed) { return build_battle_dataset(BattleDatasetOptions{seed}); }
// Writes the data set under `folder` and points the registry values at it; false when something
// cannot be written.
bool write_battle_dataset(const std::string& folder, const BattleDatasetOptions& options);
inline bool write_battle_dataset(const std::string& folder, uint32_t seed = 1) {
  return write_battle_dataset(folder, BattleDatasetOptions{seed});
}

struct BattleLevelOptions {
  int width = 28;
  int height = 16;
  uint32_t seed = 1;
  int troopsPerSide = 2;  // the last of each side shoots when `archers` is set
  int figuresPerTroop = 6;
  bool archers = true;
  int gap = 6;                 // columns of open ground between the two armies' fronts
  bool typesPerRealm = false;  // the second army fights with the second realm's copies of the types
  bool cavalry = false;        // the second troop of every four (not a shooter) rides
};

// The level: every cell one of the data set's ground tiles (a seeded mix, some of them animated
// water at the map's top edge), a few stones and bushes between the armies, per side
// `troopsPerSide` troops in two ranks, the first army facing east and the second west, and a
// mission program that makes both computer players hunt the other's troops.
LevelRecipe battle_level_recipe(const BattleLevelOptions& options);

}  // namespace testdata
