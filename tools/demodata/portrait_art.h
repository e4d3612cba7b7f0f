// The units' portraits for the troop card and the command bar: a soldier's head and shoulders in
// silhouette against a backdrop in his realm's colour, his weapon raised beside him (sword, spear
// or bow) and a rider's horse at his side, 46 x 62 pixels. They lie in "art_grf" at 8000 + the unit type's portrait
// number for the first realm and 8400 + that number for the second (the game adds 400 for that realm's types).
#pragma once

#include <cstdint>
#include <vector>

#include "demodata/figure_art.h"
#include "testdata/editor_dataset.h"

namespace demodata {

constexpr int kPortraitWidth = 46, kPortraitHeight = 62;
constexpr int kFirstPortraitEntry = 8000;
constexpr int kSecondRealmPortraits = 400;
// "art_grf" banks of the portraits, one per realm.
constexpr int kFirstPortraitBank = 120;

// The portrait number (Troop +229) of a unit kind of the battle data set (0..3).
int portrait_number(int kind);
Canvas portrait_picture(Weapon weapon, Rgb sideColour, bool mounted = false);

// Adds both realms' portraits of every unit kind to "gh2lib/art_grf" (keys up to the last
// portrait; entries between stay empty), their colours to `banks`.
void add_portraits(testdata::DatasetFiles& files, BankSet& banks);

}  // namespace demodata
