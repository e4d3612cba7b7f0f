// The figures of the elite units, drawn like the soldiers (figure_parts.h) per facing and phase in
// their realm's colour:
// - a mage in a long robe and a pointed hat, a white beard, his staff crowned with a glowing orb
//   (raised and blazing while he casts);
// - a hero, taller than his men, in a cape of his colour with a gilded crest, sword and shield,
//   seen in twelve directions as heroes turn;
// - a catapult on four wheels, its throwing arm cocked with a stone in the cup, a pennant of its
//   realm at the rear; shooting swings the arm over, rolling turns the wheels, and destroyed it
//   sinks into a charred heap.
// And the figure archive's fixed pictures the game takes for its effects: the catapult's stone in
// flight and the health bars.
#pragma once

#include <cstdint>
#include <vector>

#include "demodata/sprite_painting.h"

namespace demodata {

enum class EliteKind { mage, hero, catapult };

// "grf" banks of the elite units (the mage's and the catapult's for both realms, the hero's one a
// realm: his soldier's shading holds more shades); the game takes banks up to 73 from "grf".
constexpr int kMageBank = 69, kHeroBank = 70, kCatapultBank = 72;
// The fixed pictures are the battle's effect pictures: their colours are the effect colours, bank
// 118, which the battle start takes from the effects archive ("sfx_grf").
constexpr int kFixedPictureBank = 118;

constexpr int kMageWidth = 30, kMageHeight = 46, kMageHotX = 15, kMageHotY = 40;
constexpr int kHeroWidth = 40, kHeroHeight = 52, kHeroHotX = 20, kHeroHotY = 45;
constexpr int kCatapultWidth = 64, kCatapultHeight = 52, kCatapultHotX = 32, kCatapultHotY = 38;

struct ElitePose {
  EliteKind kind = EliteKind::mage;
  Rgb sideColour;
  int direction = 0;  // 0..5; a hero also 6..11, the second ring
  int slot = 0;       // animation slot: 0 stand, 1 walk, 2 and 5 run, 3 and 4 strike (a hero: 4
                      // walks), 6 and 12 fall, 8 cast or shoot
  int frame = 0;
  bool loaded = true;  // a catapult's cup holds a stone
};

Canvas elite_picture(const ElitePose& pose);
std::vector<uint8_t> elite_sprite(const ElitePose& pose, BankSet& banks);

// The fixed pictures of the figure archive: members 100..105 the stone in flight (six turns of its
// roll), 244..255 arrows and 256..261 spears stuck in the ground (their point the hot spot), 268..277
// the health bars of ordinary figures from full to nearly empty and 278..287 those of big figures;
// every other member up to kFixedPictures an empty one-pixel picture.
constexpr int kFixedPictures = 351;
constexpr int kFirstStoneMember = 100, kStoneFrames = 6;
constexpr int kFirstArrowMember = 244, kArrows = 12, kFirstSpearMember = 256, kSpears = 6;
constexpr int kFirstBarMember = 268, kBarSteps = 10;
Canvas fixed_picture(int member);
std::vector<uint8_t> fixed_sprite(int member, BankSet& banks);

}  // namespace demodata
