/*
 * Starts a one-off animation on a cell by claiming an effect slot, letting one of two helpers fill
 * in what is animated and how long, and then setting the cell, the counters and the kind. A helper
 * that finds nothing to animate leaves the slot to be released again.
 */
#include "battle/troops/cell_animation.h"

#include "battle/troops/effect_slot.h"
#include "battle/troops/hex_cell.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"

namespace {

// The cell must be on the map, which `start_cell_animation` checks before it claims a slot.
bool animate_graphic(int slot, int col, int row) {
  const MapCell& cell = *map_cell_at(col, row);
  int frames = 0, link = 0;
  if (!troopsHooks.tileAnimation(cell.graphic, &frames, &link)) return false;
  // The negative link names the slot that drives the graphic: slot 2 gives -3, and -1 - link gives
  // the slot back.
  const int bound = -1 - slot;
  troopsHooks.setTileAnimationLink(cell.graphic, bound);
  EffectSlot& s = effectSlots[slot];
  // Stored before the neighbour loop, which reuses `frames` for other graphics.
  s.launchHeight = static_cast<int16_t>(frames - 1);
  s.picture = 0;
  s.arcB = static_cast<int16_t>(cell.graphic);
  for (int dir = 0; dir < 6; ++dir) {
    const HexCell n = hex_neighbour({col, row}, dir);
    const MapCell* other = map_cell_at(n.col, n.row);
    if (other && troopsHooks.tileAnimation(other->graphic, &frames, &link) && (link & kAnimatableLink))
      troopsHooks.setTileAnimationLink(other->graphic, bound);
  }
  return true;
}

bool animate_object(int slot, int col, int row) {
  int i = map_cell_at(col, row)->firstObject;
  // `seen` ends the walk after as many steps as there are objects, even if the chain loops.
  for (int seen = 0; i > 0 && i < mapObjectCount && seen < mapObjectCount; ++seen, i = mapObjects[i].next) {
    const MapObject& o = mapObjects[i];
    int frames = 0;
    if ((o.type != 0 && o.type != 2) || !troopsHooks.objectAnimationFrames(o.graphicId, &frames)) continue;
    EffectSlot& s = effectSlots[slot];
    s.launchHeight = static_cast<int16_t>(o.type == 2 ? kTwoPhaseObjectFrames : frames - 1);
    s.picture = frames - 1;
    s.arcB = static_cast<int16_t>(i);
    return true;
  }
  return false;
}

}  // namespace

void start_cell_animation(int whole, int col, int row) {
  if (!map_cell_at(col, row)) return;
  const int slot = claim_effect_slot(kFirstAnimationSlot);
  if (slot < 0) return;
  const bool started = whole ? animate_graphic(slot, col, row) : animate_object(slot, col, row);
  if (!started) {
    release_effect_slot(slot);
    return;
  }
  EffectSlot& s = effectSlots[slot];
  s.x = static_cast<int16_t>(col);
  s.y = static_cast<int16_t>(row);
  s.step = 0;
  s.arcA = 0;
  s.accumulator = 0;
  set_effect_slot_kind(slot, whole ? kEffectAnimatedCell : kEffectAnimatedObject);
}
