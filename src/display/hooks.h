// What the display object and the frame presenter need of the subsystems above them: the
// application core, the level, the battle-view renderer, the 3D engine, the battle interface's
// mouse words and the network chat. The game program wires every hook at start-up; until then the
// functions do nothing and the words live in default storage here.
#pragma once

#include <cstdint>

#include "base/shared_flags.h"
#include "platform/d3d/device.h"
#include "platform/gdi/gdi.h"

struct DisplayHooks {
  // Application core.
  void (*shutdownGame)();            // stops the threads and closes sound, network, display, archives
  void (*exitProcess)(int code);     // ends the process (default: std::exit)
  int32_t (*profileTime)(int slot);  // milliseconds between a profiling slot's start and stop

  // Level data.
  void (*createMapSurfaces)();  // the two map-sized work surfaces of a battle
  void (*unloadLevel)();        // frees everything of the loaded level
  bool (*levelHeapPresent)();   // true while the level heap exists
  void (*showLoadProgress)(const char* text, int mode);

  // Battle map rendering.
  void (*loadModels)();  // the work of CDisplay::LoadModels
  // Deletes the 500 models, releases the shared material and the 1000 texture slots, and clears
  // the light-map pointer and the word copied from the level.
  void (*freeModels)();
  void (*drawBattleView)(int32_t scrollX, int32_t scrollY, int32_t mouseX, int32_t mouseY);
  void (*drawBattleViewStub)(int32_t scrollX, int32_t scrollY, int32_t mouseX, int32_t mouseY);
  plat::d3d::Light* (*sceneLight)();  // null while there is none

  // 3D engine and effects.
  void (*releaseTextureCache)();  // CTextureCache::Release of the global cache
  void (*initEffectColours)();    // rebuilds the effect colour ramps for pixelFormat565

  // Multiplayer.
  bool (*networkGame)();                       // true while a network game runs
  void (*drawBattleChat)(plat::gdi::HDC hdc);  // the chat lines of the battle

  // The battle view's words (pixels).
  int32_t* groundDirty;     // 2 redraws the whole view
  uint32_t* viewModeWord;   // VIEW_ZOOMED_OUT selects the zoomed-out view
  RelaxedWord* viewScroll;  // x, y
  int32_t* zoomExtent;      // first column, first row, end column, end row
  int32_t* minimapSize;     // width, height
  int32_t* minimapRect;     // left, top, right, bottom

  // The battle interface's mouse words (map pixels).
  RelaxedWord* gameMouse;    // x, y
  int32_t* viewMouse;        // x, y relative to the view
  int32_t* dragAnchor;       // x, y
  RelaxedWord* heldButtons;  // 0 while no button is held
};
constexpr uint32_t VIEW_ZOOMED_OUT = 0x2;
extern DisplayHooks displayHooks;

// Every hook back to its stand-in and the stand-in words to zero.
void reset_display_hooks();
