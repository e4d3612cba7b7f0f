// The battle view's frame state: the lists that every frame empties at its start and the words
// that live from one frame to the next. The lists are parallel columns of fixed capacity, so a
// frame allocates nothing; a full list takes no further entries.
#pragma once

#include <cstdint>

#include "core/ambient_sounds.h"
#include "render/blit/rle_sprite.h"

constexpr int kDrawListCapacity = 2000;
constexpr int kFlatQueueCapacity = 1000;
constexpr int kLateListCapacity = 2000;
constexpr int kTopListCapacity = 2000;
constexpr int kAmbienceCounters = 15;

// drawList kinds beyond the map object types 0..88.
constexpr int16_t DL_DEPLOY_LOCAL = 89;
constexpr int16_t DL_DEPLOY_OTHER = 90;
constexpr int16_t DL_FIGURE = 127;

// Everything the frame draws after the ground, in drawing order (filled by the cell pass).
struct DrawList {
  int16_t count;
  int16_t kind[kDrawListCapacity];     // map object type, a deployment marker or DL_FIGURE
  int16_t graphic[kDrawListCapacity];  // object graphic id, or the figure index
  int16_t object[kDrawListCapacity];   // MapObject index
  int16_t x[kDrawListCapacity];        // screen position
  int16_t y[kDrawListCapacity];
};
extern DrawList drawList;
extern uint16_t drawListCol[kDrawListCapacity];  // the cell's column and row, low byte each
extern uint16_t drawListRow[kDrawListCapacity];
extern int32_t drawListCell[kDrawListCapacity];
extern const RleSprite* drawListSprite[kDrawListCapacity];  // chosen by the first pass, else null

// Appends an entry; false (nothing stored) when the list is full.
bool add_draw_entry(int16_t kind, int16_t graphic, int16_t object, int32_t x, int32_t y, int col, int row,
                    int32_t cell);

// Three roles in turn within a frame: flat queue of the cell pass (all eight columns), queue of
// screen sprites (type, aux, id, x, y), covered figures of the frame end.
struct FlatSpriteQueue {
  uint16_t count;
  uint16_t kind[kFlatQueueCapacity];  // type in the screen-sprite role
  uint16_t image[kFlatQueueCapacity];
  uint16_t object[kFlatQueueCapacity];
  int16_t x[kFlatQueueCapacity];
  int16_t y[kFlatQueueCapacity];
  uint16_t col[kFlatQueueCapacity];
  uint16_t row[kFlatQueueCapacity];
  int32_t cell[kFlatQueueCapacity];
};
extern FlatSpriteQueue flatSpriteQueue;

// Appends a row in the cell pass's role; false (nothing stored) when the queue is full.
bool add_flat_entry(int kind, int32_t image, int32_t object, int32_t x, int32_t y, int col, int row, int32_t cell);
// Appends a screen sprite (type in kind, aux in image, id in object); false when the queue is full.
bool add_screen_sprite(int type, int32_t aux, int32_t id, int32_t x, int32_t y);
// Appends a covered-figure record for the frame end: the figure in kind, the cell's column and row
// (low 8 bits each) in x and y. False when the queue is full.
bool add_covered_figure(int32_t col, int32_t row, int32_t figure);

// Positions in drawList deferred to the late passes and to the frame end.
struct DrawListRefs {
  int16_t count;
  int16_t entry[kLateListCapacity];
};
static_assert(kLateListCapacity == kTopListCapacity);
extern DrawListRefs lateList;
extern DrawListRefs topList;

// Across frames.
extern int32_t hoverCol, hoverRow;              // the cell under the mouse
extern int32_t orderTargetCol, orderTargetRow;  // the cell a move order would target
extern int32_t lastActionKind;                  // the order kind offered under the mouse last frame
extern int16_t lastScrollX, lastScrollY;        // -100, -100: no frame drawn yet
constexpr int16_t kNoLastScroll = -100;
// Redraw request for the ground: GD_NONE, GD_REDRAW (the exposed strips when the view scrolled,
// else all) or GD_REDRAW_ALL. Written by other threads; the frame takes it with one exchange.
enum : int32_t { GD_NONE = 0, GD_REDRAW = 1, GD_REDRAW_ALL = 2 };
extern int32_t groundDirty;

// Rebuilt every frame.
extern const char* hoverText;   // null: no text
extern int32_t currentEntry;    // the drawList entry being drawn, -1 outside the passes
extern const uint8_t* viewMap;  // the visibility map the frame draws with
extern uint32_t ambientColour;  // the world clock's, taken at the frame start
extern uint16_t deployMaskLocal, deployMaskOther;
// The cells of each background sound row's kind on screen, counted by the cell pass for
// update_ambient_sounds: the ambient rows' levels under the view's name.
static_assert(kAmbienceCounters == AMBIENT_ROWS);
inline int32_t (&ambienceCounters)[kAmbienceCounters] = ambientLevels;
extern int32_t frameViewWidth, frameViewHeight;  // the view the cell pass walks
extern int32_t frameScrollX, frameScrollY;       // the scroll position the frame draws at
extern int32_t darkCellCount;                    // cells the cell pass darkened
extern int32_t currentTroop;                     // the troop of the figure entry being prepared, -1 none
extern int32_t frameStep;                        // the game clock's step count at the frame start

// The lists empty, the words at their start values, the request word 0.
void reset_frame_state();
