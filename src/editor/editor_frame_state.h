// The frame and palette state that the map renderer and the tools read: the tool mode, the brush,
// the shown layers and areas, the animation counter, the mouse over the map view, the view's picture
// and the palettes' current items. The main frame and the palettes set these values; everything
// else only reads them. One instance, `editorFrame`, reset by reset_editor_state.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle/troops/troop_records.h"

struct UserLibrary;

enum EditMode : int32_t {
  kEditTiles = 0,
  kEditObjects = 1,
  kEditUnits = 2,
  kEditUserLibrary = 3,
  kEditCopyBuffer = 4,
  kEditTransitions = 5,
};

// Bits of viewLayers that the renderer draws itself; the map view window draws the others.
enum : int32_t {
  kLayerObjects = 0x10,
  kLayerUnits = 0x20,
  kLayerEffects = 0x80,
};

constexpr int32_t kStartViewBufferSize = 256;

struct EditorFrameState {
  int32_t editMode = kEditTiles;
  int32_t drawMode = 1;       // 1: the tools place, 0: they select
  int32_t brushSize = 1;      // 1..10 cells
  int32_t viewLayers = 0xF0;  // layer bits shown
  uint16_t shownAreas = 0;    // bit k: area k + 1 is marked on the ground
  int32_t animationTick = 0;  // advanced by the tool timer
  int32_t strokeActive = 0;   // the left button paints in draw mode
  int32_t viewMouseX = 0;     // last mouse position in view pixels
  int32_t viewMouseY = 0;

  // The map view's picture, 5-5-5 pixels, top row first.
  std::vector<uint16_t> viewBuffer = std::vector<uint16_t>(kStartViewBufferSize * kStartViewBufferSize);
  int32_t viewBufferWidth = kStartViewBufferSize;
  int32_t viewBufferHeight = kStartViewBufferSize;

  // The palettes' current items.
  int32_t currentTileElement = 0;     // tile palette
  int32_t currentObjectGraphic = -1;  // object palette, -1 none
  // The unit palette's troop: its figureList names records of troopTemplateFigures; its pictures
  // are those of unit type troopTemplateType (-1 none).
  Troop troopTemplate{};
  std::array<Figure, kMaxTroopFigures> troopTemplateFigures{};
  int32_t troopTemplateType = -1;
  // The user library windows: how many are open and the one whose item is pasted.
  int32_t userLibraryCount = 0;
  const UserLibrary* activeUserLibrary = nullptr;
};

extern EditorFrameState editorFrame;
extern int32_t ctrlHeld;  // Ctrl is down in an editor window: a selection adds to the marks

// Sizes the view's picture (at least 1 x 1) and the whole cells that fit in it (view_grid.h).
void resize_view_buffer(int32_t width, int32_t height);
// Every value to its start value.
void reset_editor_frame();
