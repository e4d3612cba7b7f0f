/*
 * Holds the lists and words through which the passes of a battle frame hand work to each other,
 * with the functions that append to those lists. An append fills one index across the parallel
 * columns and raises the count last. Emptying a list resets only its count, so old values stay in
 * the columns until a new row overwrites them. Since flatSpriteQueue changes its role within a
 * frame, it must be emptied before rows of the next role go in.
 */
#include "view/frame_state.h"

#include <algorithm>
#include <iterator>

DrawList drawList;
uint16_t drawListCol[kDrawListCapacity];
uint16_t drawListRow[kDrawListCapacity];
int32_t drawListCell[kDrawListCapacity];
const RleSprite* drawListSprite[kDrawListCapacity];
FlatSpriteQueue flatSpriteQueue;
DrawListRefs lateList;
DrawListRefs topList;

int32_t hoverCol, hoverRow;
int32_t orderTargetCol, orderTargetRow;
int32_t lastActionKind;
int16_t lastScrollX = kNoLastScroll, lastScrollY = kNoLastScroll;
int32_t groundDirty;

const char* hoverText;
// Entry 0 is a real row, so -1 stands for none.
int32_t currentEntry = -1;
const uint8_t* viewMap;
uint32_t ambientColour;
uint16_t deployMaskLocal, deployMaskOther;
int32_t frameViewWidth, frameViewHeight;
int32_t frameScrollX, frameScrollY;
int32_t darkCellCount;
int32_t currentTroop = -1;
int32_t frameStep;

bool add_draw_entry(int16_t kind, int16_t graphic, int16_t object, int32_t x, int32_t y, int col, int row,
                    int32_t cell) {
  const int i = drawList.count;
  if (i >= kDrawListCapacity) return false;
  drawList.kind[i] = kind;
  drawList.graphic[i] = graphic;
  drawList.object[i] = object;
  // Positions are cut to 16 bits, so callers must pass coordinates within -32768 to 32767.
  drawList.x[i] = static_cast<int16_t>(x);
  drawList.y[i] = static_cast<int16_t>(y);
  // Only the low byte is kept: column 300 would be stored as 44, and -1 as 255.
  drawListCol[i] = static_cast<uint16_t>(col & 0xFF);
  drawListRow[i] = static_cast<uint16_t>(row & 0xFF);
  drawListCell[i] = cell;
  // The row may still hold a sprite from an earlier frame, so it is cleared until a pass chooses
  // one.
  drawListSprite[i] = nullptr;
  drawList.count = static_cast<int16_t>(i + 1);
  return true;
}

bool add_flat_entry(int kind, int32_t image, int32_t object, int32_t x, int32_t y, int col, int row, int32_t cell) {
  FlatSpriteQueue& q = flatSpriteQueue;
  const int i = q.count;
  if (i >= kFlatQueueCapacity) return false;
  q.kind[i] = static_cast<uint16_t>(kind);
  q.image[i] = static_cast<uint16_t>(image);
  q.object[i] = static_cast<uint16_t>(object);
  q.x[i] = static_cast<int16_t>(x);
  q.y[i] = static_cast<int16_t>(y);
  q.col[i] = static_cast<uint16_t>(col & 0xFF);
  q.row[i] = static_cast<uint16_t>(row & 0xFF);
  q.cell[i] = cell;
  q.count = static_cast<uint16_t>(i + 1);
  return true;
}

// Leaves col, row and cell unwritten; they may hold values of an earlier flat entry, so readers of
// screen sprites must not use them.
bool add_screen_sprite(int type, int32_t aux, int32_t id, int32_t x, int32_t y) {
  FlatSpriteQueue& q = flatSpriteQueue;
  const int i = q.count;
  if (i >= kFlatQueueCapacity) return false;
  q.kind[i] = static_cast<uint16_t>(type);
  q.image[i] = static_cast<uint16_t>(aux);
  q.object[i] = static_cast<uint16_t>(id);
  q.x[i] = static_cast<int16_t>(x);
  q.y[i] = static_cast<int16_t>(y);
  q.count = static_cast<uint16_t>(i + 1);
  return true;
}

// Column 12, row 40 and figure 700 become kind 700, x 12 and y 40, with image and object 0.
bool add_covered_figure(int32_t col, int32_t row, int32_t figure) {
  return add_screen_sprite(figure, 0, 0, col & 0xFF, row & 0xFF);
}

// Also clears the words that live across frames, so the next frame finds no last scroll position
// and counts as the first.
void reset_frame_state() {
  drawList.count = 0;
  flatSpriteQueue.count = 0;
  lateList.count = 0;
  topList.count = 0;
  hoverCol = hoverRow = 0;
  orderTargetCol = orderTargetRow = 0;
  lastActionKind = 0;
  lastScrollX = lastScrollY = kNoLastScroll;
  groundDirty = GD_NONE;
  hoverText = nullptr;
  currentEntry = -1;
  viewMap = nullptr;
  ambientColour = 0;
  deployMaskLocal = deployMaskOther = 0;
  // ambienceCounters is a reference to ambientLevels, so this clears the sound code's levels too.
  std::fill(std::begin(ambienceCounters), std::end(ambienceCounters), 0);
  frameStep = 0;
  darkCellCount = 0;
  frameViewWidth = frameViewHeight = 0;
  frameScrollX = frameScrollY = 0;
  currentTroop = -1;
}
