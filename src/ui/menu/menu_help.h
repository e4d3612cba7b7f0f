// The five help slots along the bottom of the menu screens: where the hover text of buttons 5 to 14
// ("FROM_HELP" with x = -1) is boxed and written.
#pragma once

#include <cstdint>

constexpr int32_t kHelpBoxTop = 563, kHelpBoxBottom = 577;
constexpr int32_t kHelpTextTop = 560, kHelpTextBottom = 580;

struct HelpSlot {
  int32_t boxLeft, boxRight;
  int32_t textLeft, textRight;
};

// The slot of a 1-based button number: 5 and 10 the first, .. 9 and 14 the fifth; null otherwise.
inline const HelpSlot* help_slot(int32_t buttonNumber) {
  static constexpr HelpSlot kSlots[] = {
      {40, 180, 10, 210}, {235, 380, 205, 410}, {440, 585, 410, 615}, {645, 790, 615, 820}, {845, 983, 815, 1013},
  };
  if (buttonNumber < 5 || buttonNumber > 14) return nullptr;
  return &kSlots[(buttonNumber - 5) % 5];
}
