/*
 * Sets fires and craters on map cells. Both entry points first settle by the actor whether this
 * machine may act, then pass the call on to the peers, and only then test the cell, so a peer also
 * receives calls that change nothing here. The outcome is a map object, a colour on the minimap
 * and a mark in the cell's area word or terrain. The colours are made at first use and kept in
 * file-wide variables until `reset_burn_marks` clears them.
 */
#include "battle/troops/burn_marks.h"

#include <algorithm>
#include <iterator>

#include "battle/troops/cell_marks.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_messages.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

namespace {

constexpr uint16_t kBurnable = 0x6000;
constexpr uint16_t kBurning = 0x8000;
constexpr int kFireColours = 8;

uint16_t fireColours[kFireColours];
bool fireColoursMade = false;
int fireColourIndex = 0;
uint16_t craterColour = 0;
bool craterColourMade = false;

const int kRockCraters[] = {0x46f8, 0x46fa, 0x46fe, 0x46ff};
const int kGroundCraters[] = {0x4702, 0x4704, 0x4706, 0x4708, 0x470a, 0x470b};

int die(int sides) { return troopsHooks.random() % sides; }

// Red 27..31 fits five bits in either format; green is 30..40 in a six-bit field or 14..18 in a
// five-bit one, and blue stays 0. With throws of 2 and 4 under 565, red 29 and green 34 give 29 <<
// 11 | 34 << 5 = 0xec40.
void make_fire_colours() {
  const bool rgb565 = troopsHooks.pixelFormat565() != 0;
  for (uint16_t& colour : fireColours) {
    const int red = 27 + die(5);
    const int green = rgb565 ? 30 + die(11) : 14 + die(5);
    colour = static_cast<uint16_t>(rgb565 ? red << 11 | green << 5 : red << 10 | green << 5);
  }
  fireColoursMade = true;
}

// Chosen once and then kept, so a change of pixel format shows only after `reset_burn_marks`.
uint16_t crater_colour() {
  if (!craterColourMade) {
    craterColour = troopsHooks.pixelFormat565() ? 0xcd60 : 0x6720;
    craterColourMade = true;
  }
  return craterColour;
}

// The network rules shared by fires and craters: true when this machine may apply the call.
bool actor_may_act(int actor) {
  if (!troopsHooks.multiplayerOn()) return true;
  if (actor == kActorNone) return troopsHooks.isHost() != 0;
  if (actor >= 0 && actor < kTroopSlots && troops[actor] && troops[actor]->controller > 4) return false;
  return true;
}

bool sends(int actor) { return troopsHooks.multiplayerOn() && actor != kActorRemote; }

// Without an area record the terrain alone decides. `kComplexNone` is both the mask and the value
// for no structure, so bits of the word outside it do not count.
bool refuses_crater(const MapCell& cell, const CellArea* area) {
  const int t = cell.terrain;
  if ((t >= 10 && t <= 13) || t == 24 || t == 18 || t == 20 || t == 25) return true;
  return area && (area->complexRef & kComplexNone) != kComplexNone;
}

}  // namespace

int make_burn_mark(int actor, int col, int row, int strength, int kind, int variant) {
  strength = std::min(strength, 4);
  // A remote call keeps the variant from its message. Any other call throws one before the refusal
  // test, so a refused call still uses up a random number.
  if (actor != kActorRemote) variant = die(kFireColours);
  if (!actor_may_act(actor)) return 0;
  if (sends(actor)) send_make_fire(actor, col, row, strength, kind, variant);

  const MapCell* cell = map_cell_at(col, row);
  if (!cell || !cellAreas) return -1;
  CellArea& area = cellAreas[cell - mapCells];
  const bool burns = (area.areaBits & kBurnable) != 0 || (kind == 2 && !is_water_terrain(cell->terrain));
  if (!burns) return -1;

  area.areaBits = static_cast<uint16_t>(area.areaBits | kBurning);
  if (!fireColoursMade) make_fire_colours();
  troopsHooks.paintCellColour(col, row, fireColours[fireColourIndex]);
  const int now = troopsHooks.gameSeconds();
  // A negative strength dates the fire back: at second 100, strength -5 gives 85. Otherwise the
  // start is 97..100, which staggers fires lit in the same second.
  const int start = strength < 0 ? now + strength - 10 : now - die(4);
  const int fire = create_map_object(kObjFire, variant & 7, 20, 10, strength, kCreateOrFind, col, row, start);
  // Moves on even when a fire was already there; the minimap colour does not depend on the
  // variant.
  fireColourIndex = (fireColourIndex + 1) % kFireColours;
  return fire;
}

int deeper_crater_graphic(int graphic) {
  // Gives -1 for a graphic outside the list and the graphic itself at the list's end, so 0x46fa
  // becomes 0x46fe while 0x46ff stays.
  const auto next_in = [graphic](const int* first, const int* last) {
    const int* at = std::find(first, last, graphic);
    return at == last ? -1 : (at + 1 != last ? at[1] : graphic);
  };
  const int rock = next_in(std::begin(kRockCraters), std::end(kRockCraters));
  if (rock >= 0) return rock;
  const int ground = next_in(std::begin(kGroundCraters), std::end(kGroundCraters));
  return ground >= 0 ? ground : graphic;
}

int make_crater(int actor, int col, int row) {
  if (!actor_may_act(actor)) return 0;
  if (sends(actor)) send_make_krater(actor, col, row);

  MapCell* centre = map_cell_at(col, row);
  if (!centre) return 0;
  const int centreIndex = static_cast<int>(centre - mapCells);
  CellArea* area = cellAreas ? &cellAreas[centreIndex] : nullptr;
  if (refuses_crater(*centre, area)) return 0;

  // The centre, its six neighbours, the second ring, then two steps in each main direction.
  for (int k = 0; k < 19; ++k) {
    // `k` 1..12 takes one `hex_step` in directions 0..11, 13..18 two equal steps in directions
    // 0..5; k = 14 is direction 1 twice.
    int c = col, r = row;
    if (k >= 1 && k <= 12) {
      hex_step(&c, &r, k - 1);
    } else if (k > 12) {
      hex_step(&c, &r, k - 13);
      hex_step(&c, &r, k - 13);
    }
    if (!map_cell_at(c, r)) continue;
    const int crater = find_map_object(kObjCrater, c, r);
    if (crater > 0) {
      MapObject& found = mapObjects[crater];
      // The crater found ends the search whether or not it was deepened, so a new one is made only
      // when none of the nineteen cells holds one.
      if (die(2) == 1) found.graphicId = static_cast<int16_t>(deeper_crater_graphic(found.graphicId));
      return crater;
    }
    // Painting goes along with the search, so cells visited before an older crater turns up stay
    // painted.
    if (k <= 6) troopsHooks.paintCellColour(c, r, crater_colour());
  }

  const int depth1 = 10 + die(11);
  const int depth2 = 10 + die(11);
  const int graphic = centre->terrain == kTerrainRock ? kRockCraters[0] : kGroundCraters[0];
  const int crater = create_map_object(kObjCrater, 0, depth1, depth2, graphic, kCreateAlways, col, row, 0);
  // The centre is no structure (refused above); dry ground that is easier than SCHWIRIG becomes it.
  const int cost = troopsHooks.terrainStepCost(centre->terrain);
  // The terrain only ever gets harder: a cell that already costs as much as `kTerrainHard` or more
  // keeps its own.
  if (!is_water_terrain(centre->terrain) && cost < troopsHooks.terrainStepCost(kTerrainHard))
    centre->terrain = kTerrainHard;
  return crater > 0 ? crater : 0;
}

void reset_burn_marks() {
  std::fill(std::begin(fireColours), std::end(fireColours), uint16_t{0});
  fireColoursMade = false;
  fireColourIndex = 0;
  craterColour = 0;
  craterColourMade = false;
}
