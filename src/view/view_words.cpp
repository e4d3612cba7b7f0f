/*
 * Defines the mode and extent words, all zero from program start, and the reset that writes those
 * zeros again.
 */
#include "view/view_words.h"

#include <algorithm>
#include <iterator>

uint32_t viewModeWord = 0;
int32_t zoomExtent[4] = {};
int32_t minimapSize[2] = {};
int32_t minimapRect[4] = {};

void reset_view_words() {
  viewModeWord = 0;
  std::fill(std::begin(zoomExtent), std::end(zoomExtent), 0);
  std::fill(std::begin(minimapSize), std::end(minimapSize), 0);
  std::fill(std::begin(minimapRect), std::end(minimapRect), 0);
}
