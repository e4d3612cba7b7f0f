// The figures of the battle units: a soldier seen from above and in front, lit from the upper left,
// in the side colour of his realm, with the weapon of his unit (sword and shield, spear and shield,
// bow) held towards the direction he faces; a rider sits on a horse that faces that way. The animation slots of the
// data set show him standing, walking (legs stepping), striking (the weapon swung or thrust), falling (tipping over
// backwards onto the ground) and shooting (the bow drawn, the arrow loosed), with a shadow at his feet.
#pragma once

#include <cstdint>
#include <vector>

#include "demodata/sprite_painting.h"

namespace demodata {

// "grf" banks of the figures: two per unit type and animation slot (by half of the directions), the
// shoot slot only for archers: 1..68; the game takes banks 0..73 from "grf", the rest from "art_grf".
constexpr int kFirstFigureBank = 1;
constexpr int kLastGrfBank = 73;
int figure_bank(int typeId, int slot, int direction);
constexpr int kFigureWidth = 30;
constexpr int kFigureHeight = 40;
constexpr int kFigureHotX = 15;
constexpr int kFigureHotY = 34;
constexpr int kRiderWidth = 46;
constexpr int kRiderHeight = 46;
constexpr int kRiderHotX = 23;
constexpr int kRiderHotY = 38;

enum class Weapon { sword, spear, bow };

struct FigurePose {
  Weapon weapon = Weapon::sword;
  Rgb sideColour;
  int direction = 0;  // 0..5: north-west, north-east, east, south-east, south-west, west
  int slot = 0;       // animation slot: 0 stand, 1 walk, 3 and 4 strike, 6 fall, 8 shoot
  int frame = 0;
  bool mounted = false;  // on a horse (the walk is a gallop)
};

// The side colours of the first and the second realm.
constexpr Rgb kFirstSideColour{52, 84, 204};
constexpr Rgb kSecondSideColour{196, 44, 40};

Canvas figure_picture(const FigurePose& pose);
// Unit type `typeId` of the battle data set (types 0..3 the first realm's swordsmen, spearmen,
// archers and riders, 4..7 the second realm's).
std::vector<uint8_t> figure_sprite(int typeId, int slot, int direction, int frame, BankSet& banks);

}  // namespace demodata
