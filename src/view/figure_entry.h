// What the first drawList pass does with a figure entry (kind DL_FIGURE), in this order: the troop
// becomes currentTroop and its leader asks for the troop's sound (and now and then a battle cry
// while it fights); a figure on a cell the fog hides gets no sprite and nothing more; a troop of
// the local player carries light at night, in caves and in forests; the entry's sprite is chosen;
// then the entry is deferred (climbers and high flyers to lateList, low flyers to topList) or,
// on the ground, gets a troop marker in the screen-sprite queue while markers are switched on.
#pragma once

#include <cstdint>

// runFlags: troop markers under the figures.
constexpr uint32_t RF_TROOP_MARKERS = 0x10;
// The screen sprite type of a troop marker.
constexpr uint16_t kTroopMarkerSprite = 3;

void prepare_figure_entry(int32_t entry);

// The light block a figure carries, on a light map of `bound` x `bound` cells (128 for a
// 1024-pixel-wide screen, 100 for 800); false when the screen has another width or the block
// lies off the map. (x, y) is the figure's screen position, (dx, dy) the light's offset.
struct LightBlock {
  int32_t col, row, srcCol, srcRow, width, rows;
};
bool carried_light_block(int32_t x, int32_t y, int32_t dx, int32_t dy, LightBlock* out);
