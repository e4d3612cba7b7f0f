/*
 * Defines the words that menu input, drawing and actions share, and the setters that fill the two
 * name buffers. The reset repeats the start values by hand, so a new word needs its value in both
 * places.
 */
#include "ui/menu/menu_state.h"

#include <algorithm>
#include <cstring>

const char* helpText = nullptr;
int32_t helpButtonNumber = 0;
int32_t prevLeftButtonDown = 0;
int32_t listDragRest = 0;
int32_t bookReturnPending = 0, bookReturnPage = 0;
char bookReturnFile[kBookReturnFileSize] = {};
uint8_t campaignTurnPending = 0;
int8_t levelListCacheMode = -1;
char levelListCachePattern[kListPatternSize] = {};
int32_t playMode = PLAY_SINGLE;
int32_t mapScrollTargetX = -1, mapScrollTargetY = -1;
CMesh3D* menuMesh = nullptr;
int32_t menuMeshRotation = 0;
char nextMenuName[kMenuNameSize] = {};
int32_t menuFrameCount = 0;

void set_next_menu_name(const char* name) {
  if (!name) name = "";
  // Holds the copy to 255 characters, which leaves the last byte for the NUL.
  const size_t n = std::min(std::strlen(name), sizeof nextMenuName - 1);
  std::memcpy(nextMenuName, name, n);
  nextMenuName[n] = '\0';
}

void set_book_return(const char* file, int32_t page) {
  if (!file) file = "";
  const size_t n = std::min(std::strlen(file), sizeof bookReturnFile - 1);
  std::memcpy(bookReturnFile, file, n);
  bookReturnFile[n] = '\0';
  // bookReturnPending is left alone here; the caller raises it.
  bookReturnPage = page;
}

void reset_menu_run_state() {
  helpText = nullptr;
  helpButtonNumber = 0;
  prevLeftButtonDown = 0;
  listDragRest = 0;
  bookReturnPending = bookReturnPage = 0;
  // Clearing the first byte empties the string; the rest of the buffer keeps its old bytes.
  bookReturnFile[0] = '\0';
  campaignTurnPending = 0;
  levelListCacheMode = -1;
  levelListCachePattern[0] = '\0';
  playMode = PLAY_SINGLE;
  mapScrollTargetX = mapScrollTargetY = -1;
  menuMesh = nullptr;
  menuMeshRotation = 0;
  nextMenuName[0] = '\0';
  menuFrameCount = 0;
}
