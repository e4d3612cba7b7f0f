// What the 3D engine calls in the libraries above it. The game program wires every hook at
// start-up; until then each does nothing and answers "none".
#pragma once

#include <cstdint>

#include "gfx3d/anim_item_types.h"

// The fields of an effect slot that the creature drawers read.
struct EffectSlotModelView {
  int32_t p2 = 0, p3 = 0, p11 = 0, p12 = 0;
  uint32_t data = 0;  // address-window word: one float, or a block of 78 floats
};

struct Gfx3dHooks {
  // Model drawers of effect kinds
  // Fills the view of effect slot `index`; false when there is no such slot.
  bool (*effectSlotModelView)(int index, EffectSlotModelView* out);

  // Light map
  // The fog-of-war setting word; bit 0 shows the frame without the light overlay (default 0).
  uint32_t (*fogOfWar)();

  // Animation scripts
  // The current menu's element block (menus[menuStack[depth]]): its bytes and element count; null
  // when no menu is current.
  uint8_t* (*menuElementBlock)(int32_t* bytes, int32_t* count);
  // The campaign's map marks (CCampaign::mapMarks): count, the mark at an index (null outside the
  // list), append at the end, insert before the mark at an index.
  int32_t (*mapMarkCount)();
  MapMark* (*mapMark)(int32_t index);
  void (*appendMapMark)(const MapMark& mark);
  void (*insertMapMark)(int32_t before, const MapMark& mark);
};
extern Gfx3dHooks gfx3dHooks;

// Every hook back to its do-nothing default.
void reset_gfx3d_hooks();
