// The figures of the battle units: a soldier seen from above and in front, lit from the upper left,
// in the side colour of his realm, with the weapon of his unit (sword and shield, spear and shield,
// bow) held towards the direction he faces. The animation slots of the data set show him standing,
// walking (legs stepping), striking (the weapon swung or thrust), falling (tipping over backwards
// onto the ground) and shooting (the bow drawn, the arrow loosed), with a shadow at his feet.
#pragma once

#include <cstdint>
#include <vector>

#include "demodata/sprite_painting.h"

namespace demodata {

// "grf" banks of the figures: one per unit type, animation slot and half of the directions (1..72).
constexpr int kFirstFigureBank = 1;
int figure_bank(int typeId, int slot, int direction);
constexpr int kFigureWidth = 30;
constexpr int kFigureHeight = 40;
constexpr int kFigureHotX = 15;
constexpr int kFigureHotY = 34;

enum class Weapon { sword, spear, bow };

struct FigurePose {
  Weapon weapon = Weapon::sword;
  Rgb sideColour;
  int direction = 0;  // 0..5: north-west, north-east, east, south-east, south-west, west
  int slot = 0;       // animation slot: 0 stand, 1 walk, 3 and 4 strike, 6 fall, 8 shoot
  int frame = 0;
};

// The side colours of the first and the second realm.
constexpr Rgb kFirstSideColour{52, 84, 204};
constexpr Rgb kSecondSideColour{196, 44, 40};

Canvas figure_picture(const FigurePose& pose);
// Unit type `typeId` of the battle data set (types 0..2 the first realm's swordsmen, spearmen and
// archers, 3..5 the second realm's).
std::vector<uint8_t> figure_sprite(int typeId, int slot, int direction, int frame, BankSet& banks);

}  // namespace demodata
