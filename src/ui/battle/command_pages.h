// What the command bar's icon and page builders share: the troop tests they both ask, and the row
// writer that lays a popup page's text rows one under the other.
#pragma once

#include <cstdint>

#include "battle/troops/troop_records.h"
#include "ui/battle/command_bar.h"

constexpr int kRowWidth = 150;
constexpr int kRowHeight = 18;
constexpr int32_t kAnimationFloor = 10000;  // animation slots above this hold an animation

// A figure's take-off animation (slot 9) and landing animation (slot 1).
inline bool has_take_off(const Figure& f) { return f.anims[9].value() > static_cast<uint32_t>(kAnimationFloor); }
inline bool has_landing(const Figure& f) { return f.anims[1].value() > static_cast<uint32_t>(kAnimationFloor); }
// Ranged weapon kinds that may shoot fire arrows.
inline bool fires_arrows(const Troop& t) {
  return t.rangedKind == 1 || t.rangedKind == 2 || t.rangedKind == 27 || t.rangedKind == 28;
}

// Appends text rows from `y` downwards at the popup's left edge.
struct RowWriter {
  CCommandBar& bar;
  int32_t x;
  int32_t y;

  void row(int32_t action, int32_t width = kRowWidth, const char* label = nullptr, int32_t arg = 0,
           int32_t orderKind = 0, int32_t height = kRowHeight) {
    bar.AddButton(x, y, x, y, width, height, action, kTextRow, label, nullptr, orderKind, arg);
    y += kRowHeight;
  }
};

// The rows of a troop's orders page (pages 0 and -1).
void add_troop_orders(CCommandBar& bar, RowWriter& w, int32_t troop);
