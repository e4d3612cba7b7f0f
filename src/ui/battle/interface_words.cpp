/*
 * Defines the shared interface variables and puts them back, one by one, to the values they start
 * with.
 */
#include "ui/battle/interface_words.h"

namespace {
constexpr int32_t kPopupStart = 100;
}

std::atomic<int32_t> dragStartX{0}, dragStartY{0};
std::atomic<int32_t> popupX{kPopupStart}, popupY{kPopupStart};
char chatLine[kChatLineSize] = {};

void reset_interface_words() {
  dragStartX = 0;
  dragStartY = 0;
  popupX = kPopupStart;
  popupY = kPopupStart;
  chatLine[0] = '\0';
}
