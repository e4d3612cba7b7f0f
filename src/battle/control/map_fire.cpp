// The visit of one fire object by the map tick (see map_tick.h).
#include "battle/control/hooks.h"
#include "battle/control/map_tick.h"
#include "battle/control/random_draw.h"
#include "battle/troops/burn_marks.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/structure_damage.h"
#include "battle/troops/terrain_change.h"

namespace {

constexpr uint16_t kBurnableBits = 0xe000;  // burnable (0x6000) and burnt (0x8000)
constexpr int kNoStructure = 0x1fff;
constexpr int kDryForDamage = 800;  // structures burn and fires spread below this precipitation
constexpr int kDryForGrowth = 600;
constexpr int kWetBurnDown = 700;
// The division drops the remainder, so strength 30 gives 7 and counts as calm, while 31 gives 6
// and steers the fire.
constexpr int kStrongWind = 7;  // (100 - wind strength) / 10 below this: the wind steers the fire
constexpr int kOpenCoverMax = 47;
constexpr int kGrowthMeasure = 17;
constexpr int kGrowthStrengthBelow = 3;

// The eighth mask's dark grey of every channel.
uint16_t burnt_colour() {
  // 0 stands for not computed yet; reset_map_tick sets it back to 0 so that the colour is worked
  // out again.
  if (burntColour == 0) {
    const uint32_t channels = controlHooks.channelMask(4) | controlHooks.channelMask(5) | controlHooks.channelMask(6);
    burntColour = static_cast<uint16_t>((controlHooks.channelMask(2) & channels) >> 3);
  }
  return burntColour;
}

// True in single play and on the host, so in a network game one machine alone rolls for the
// spread.
bool decides_shared_state() { return !controlHooks.networkGame() || controlHooks.networkHost(); }

// A one-in-n chance.
bool chance(int n) { return n <= 1 || random_upto(n - 1) == 0; }

// The bounds come first because spread passes neighbours that may lie off the map. A burnt-out
// cell has lost its 0x6000 bits and cannot catch fire again.
bool catches_fire(int col, int row) {
  if (col < 0 || row < 0 || col >= mapWidth || row >= mapHeight) return false;
  const int cell = row * mapWidth + col;
  const int terrain = mapCells[cell].terrain;
  if ((terrain >= 9 && terrain <= 14) || terrain == 24) return false;
  return (cellAreas[cell].areaBits & 0x6000) != 0;
}

void spread(int col, int row, int precipitation, int windDirection, int windStrength) {
  const bool windy = (100 - windStrength) / 10 < kStrongWind;
  // Rounds the direction to the nearest of six 60-degree sectors: 350 gives 0. The second modulo
  // brings negative results back into range, so -90 gives 5.
  const int sector = (((windDirection + 30) / 60) % 6 + 6) % 6;
  for (int dir = 0; dir < 6; ++dir) {
    const HexStep step = hexNeighbours[row & 1][dir];
    const int c = col + step.dx, r = row + step.dy;
    if (!catches_fire(c, r)) continue;
    // catches_fire has ruled out 0, so f is 1 to 3, and a higher value catches more easily.
    // Without rain, f = 1 gives one chance in 6 when calm and one in 4 in wind; precipitation 400
    // adds 2 to either number.
    const int f = (cellAreas[r * mapWidth + c].areaBits & 0x6000) >> 13;
    if (windy) {
      if (facingDistance[dir][sector] >= 2 || !chance(5 - f + precipitation / 200)) continue;
      make_burn_mark(-1, c, r, f <= 1 ? 3 : 4, 1, 0);
    } else {
      if (!chance(7 - f + precipitation / 200)) continue;
      make_burn_mark(-1, c, r, f <= 1 ? 1 : 2, 1, 0);
    }
  }
}

// The structure of the cell burns; false when the fire is done with this visit.
bool burn_structure(int structure, int strength, int col, int row, int cell) {
  const Complex& s = complexes[structure];
  if (s.cover == 0 || s.cover > kOpenCoverMax) {
    if (s.complexState & 1) {
      damage_complex(-1, strength * 3, col, row, cell);
      if (decides_shared_state()) set_complex_damage(structure, 100);
    }
    return true;
  }
  damage_complex(-1, strength * 2, col, row, cell);
  // The state is read after the damage, which may have changed it. Until its low four bits are 4,
  // the result is false and burn_fire stops before the fire loses strength.
  return (complexes[structure].complexState & 0x0f) == 4;
}

}  // namespace

bool burn_fire(int object, int col, int row, int now, int precipitation, int windDirection, int windStrength) {
  MapObject& o = mapObjects[object];
  int strength = o.graphicId;
  // The strength is kept in graphicId, and a negative value marks a new fire: -6 is lit with 4, -2
  // with 2. This visit only lights it and stamps the time, so the burning starts on a later one.
  if (strength < 0) {
    o.extra = static_cast<int16_t>(now);
    o.graphicId = static_cast<int16_t>(-strength < kNewFireMaxStrength ? -strength : kNewFireMaxStrength);
    return false;
  }
  const int cell = row * mapWidth + col;
  if (strength < 1) {
    cellAreas[cell].areaBits = static_cast<uint16_t>(cellAreas[cell].areaBits & ~kBurnableBits);
    remove_map_object(col, row, object, kRemoveByIndex);
    troopsHooks.paintCellColour(col, row, burnt_colour());
    return true;
  }
  // The low 13 bits hold the structure's index, and all ones mean there is none. In precipitation
  // of 800 or more the structure is spared, but the cell's objects are still damaged.
  const int structure = cellAreas[cell].complexRef & 0x1fff;
  if (structure != kNoStructure && structure < complexCount && precipitation < kDryForDamage &&
      !burn_structure(structure, strength, col, row, cell)) {
    return false;
  }
  const int measure = damage_cell_objects(-1, cell, strength * 11);
  // Growth only offsets the loss below: a strength of 2 rises to 3 and falls back to 2.
  if (measure > kGrowthMeasure && strength < kGrowthStrengthBelow && random_upto(2) == 1 &&
      precipitation < kDryForGrowth) {
    ++strength;
  }
  set_cell_terrain(col, row, cell, 0);
  --strength;
  // The second loss stops at 0, since a negative strength would be taken for a new fire on the
  // next visit.
  if (precipitation > kWetBurnDown && strength > 0) --strength;
  if (o.type == kObjFire) {  // the damage may have changed the cell's objects
    o.graphicId = static_cast<int16_t>(strength);
    o.extra = static_cast<int16_t>(now);
  }
  if (decides_shared_state() && precipitation < kDryForDamage)
    spread(col, row, precipitation, windDirection, windStrength);
  return false;
}
