/*
 * Picks an ability in two stages: the situation and the presence of a target become a column, and
 * the troop's unit kind then selects the abilities listed for that column. Unknown kinds,
 * situations and troops all end in -1. The segment test at the end is independent of this and uses
 * no troop data.
 */
#include "battle/troops/unit_actions.h"

#include <initializer_list>

#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"

namespace {

using Choices = std::initializer_list<int>;

// One of the choices, drawn uniformly; -1 for none.
int pick(Choices choices) {
  const int n = static_cast<int>(choices.size());
  if (n == 0) return -1;
  // A single choice returns without drawing, so it does not advance the random sequence.
  if (n == 1) return *choices.begin();
  return choices.begin()[troopsHooks.random() % n];
}

// The choices of a kind: [0] attack with target, [1] attack without, [2] situation 1, [3] situation 2.
int choose(int kind, int column) {
  switch (kind) {
    case 17:
    case 131: return column < 2 ? pick({0, 1}) : -1;
    case 33:
      // The uneven odds cannot go through pick: rolls 0 to 4 give ability 2, and a roll of 5 gives
      // ability 4.
      if (column == 3) return troopsHooks.random() % 6 < 5 ? 2 : 4;
      return column == 0 ? pick({0, 1}) : column == 1 ? 3 : -1;
    case 34:
    case 35: return column < 2 ? pick({0, 1, 2}) : column == 3 ? 4 : -1;
    case 37: return column == 0 ? pick({0, 1, 2, 4}) : column == 1 ? pick({2, 4}) : column == 2 ? 3 : -1;
    case 45: return column == 0 ? 0 : column == 1 ? pick({1, 2}) : column == 3 ? 3 : -1;
    // This kind has an answer for every column; the last arm is column 3.
    case 46: return column == 0 ? pick({0, 1}) : column == 1 ? 1 : column == 2 ? 2 : 3;
    case 47: return column == 0 ? pick({0, 1, 2}) : column == 1 ? pick({1, 2}) : column == 3 ? 4 : -1;
    case 211: return column == 0 ? pick({0, 1, 2}) : column == 1 ? pick({1, 2}) : column == 3 ? pick({3, 4}) : -1;
    case 212: return column == 0 ? pick({0, 4}) : column == 1 ? pick({1, 3}) : column == 3 ? 2 : -1;
    case 213: return column == 0 ? pick({0, 1, 4}) : column == 3 ? pick({2, 3}) : -1;
    default: return -1;
  }
}

}  // namespace

int choose_unit_action(int troop, int target, int situation) {
  const Troop* t = troop_at(troop);
  if (!t) return -1;
  // The target counts only for an attack order; the two AI situations ignore it.
  int column = -1;
  if (situation == kActionAttack) column = target >= 0 ? 0 : 1;
  if (situation == kActionAiFirst) column = 2;
  if (situation == kActionAiSecond) column = 3;
  return column < 0 ? -1 : choose(t->unitKind, column);
}

bool segments_cross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  const float ux = static_cast<float>(x2 - x1), uy = static_cast<float>(y2 - y1);
  const float vx = static_cast<float>(x4 - x3), vy = static_cast<float>(y4 - y3);
  const float denominator = uy * vx - ux * vy;
  // Catches parallel segments and segments of zero length before the division.
  if (denominator == 0.0f) return false;
  // For (0,0)-(10,0) against (5,-5)-(5,5) the denominator is -100 and the numerator -50, so t is
  // 0.5 and they cross. With the second segment at x = 0, t is 0 and they do not.
  const float t = (static_cast<float>(x1 - x3) * vy - static_cast<float>(y1 - y3) * vx) / denominator;
  return t > 0.1f && t < 0.9f;
}
