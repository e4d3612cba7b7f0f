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

// Precipitation, sprite queue and clock widget: what the frame's drawers read of the world clock,
// the battle view and the battle window (types in gfx3d_inputs.h).
// Animation player: the map cut-out element that map items read and scroll (menu system).
struct MapViewGeometry {
  int32_t mapWidth = 0, mapHeight = 0;  // the map in pixels (when the campaign has no map picture)
  int32_t scrollX = 0, scrollY = 0;     // map pixel at the view's top-left corner
  int32_t screenX = 0, screenY = 0;     // the view's top-left corner on the screen
  int32_t width = 0, height = 0;        // the view's size
};

struct PrecipitationArrays;
struct SpriteQueueView;
struct BattleWindowView;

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
  // Animation player
  // The geometry of a map cut-out element; false when there is none (default).
  bool (*mapViewGeometry)(const MenuElement* view, MapViewGeometry* out);
  // Sets the element's scroll position (map pixels of the view's top-left corner).
  void (*setMapViewScroll)(MenuElement* view, int32_t x, int32_t y);
  // CCampaign::GetMapPicture: the campaign map picture's pixels and size; null when there is none
  // (default).
  const uint16_t* (*campaignMapPicture)(int32_t* width, int32_t* height);
  // Precipitation, sprite queue and clock widget
  // The world clock's weather intensity (precipitation particles to draw; default 0).
  int (*precipitation)();
  // The world clock's four precipitation arrays, written in place; false when there are none.
  bool (*precipitationArrays)(PrecipitationArrays* out);
  // The terrain class under a screen pixel: 10 water-like, 255 no rain falls, else 0 (default 0).
  uint8_t (*screenToHexTerrain)(int x, int y);
  // The world clock's hour (0..23), minute (0..59) and wind direction in degrees (default 0 each).
  int (*clockHour)();
  int (*clockMinute)();
  int (*windDirection)();
  // The counter of the troop's model effect (default 0).
  int (*troopEffectTimer)(int troop);
  // The frame's queue of screen sprites; false when there is none.
  bool (*spriteQueue)(SpriteQueueView* out);
  // The battle window's and the frame's words that the facing arrow reads (default: button up).
  void (*battleWindow)(BattleWindowView* out);
  // Writes the battle window's orderParameter (default: nothing).
  void (*setOrderParameter)(int32_t value);
};
extern Gfx3dHooks gfx3dHooks;

// Every hook back to its do-nothing default.
void reset_gfx3d_hooks();
