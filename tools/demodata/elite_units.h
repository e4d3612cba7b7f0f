// The elite unit types of the demo data set, after the battle data set's eight: each realm's
// mage (a spellcaster of unit kind 34 with magic level 2, who casts at the enemy from afar), hero
// (a single fighter whose figure carries the hero record and its falling set) and catapult (a
// siege engine of one figure that throws stones on a steep arc; the game gives it its crew).
// Their archive entries with the figures of elite_figures.h, and their places in a level. Behind
// them, at the unit types that a campaign battle hands a player without heroes, the first realm's
// campaign mages and heroes: the first realm's elite mage and hero under names of their own.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "demodata/elite_figures.h"
#include "testdata/dataset_painter.h"
#include "testdata/level_files.h"

namespace demodata {

constexpr int kFirstEliteType = 8;  // after both realms' foot, archers and riders
constexpr int kEliteKinds = 3;
constexpr int kEliteMagic = 2;  // the mage's magic level
constexpr uint8_t kHeavyBallWeapon = 10;

// The unit type of a realm's (0 or 1) elite unit.
int elite_type(EliteKind kind, int realm);

struct CampaignUnitType {
  int typeId;
  EliteKind kind;  // a mage or a hero
  const char* name;
};
// The campaign's mages and heroes of the first realm, in type order.
const std::vector<CampaignUnitType>& campaign_unit_types();
// The kind of picture a unit type's portrait shows: 0..3 foot, spearmen, archers, riders; 4 a mage,
// 5 a hero, 6 a catapult.
int portrait_kind(int typeId);

// The archive entries of the elite unit types in type order, then empty entries (types the set
// leaves out) up to the campaign types and theirs; the frames added to the figure archive through
// `addSprite` and their colours to `banks`.
std::vector<std::vector<uint8_t>> elite_unit_entries(const testdata::DatasetPainter::AddSprite& addSprite,
                                                     BankSet& banks);

// Each side's mage and catapult behind its army and its hero beside it, facing the enemy.
void add_elite_troops(testdata::LevelRecipe& r);
// The cells a level troop needs free and dry: its figures', and for a catapult the ring of cells
// around it where the game puts its crew.
std::vector<std::pair<int, int>> troop_cells(const testdata::LevelTroop& t);

}  // namespace demodata
