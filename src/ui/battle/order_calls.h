// The troop calls that the command bar's clicks and the frightening song make, kept as one table of
// pointers so that a test can count or stub them. Each starts at the troops library's function.
#pragma once

struct BarOrderCalls {
  // `flee_if_morale_fails` (troop, enemy, modifier).
  bool (*fleeIfMoraleFails)(int troop, int enemy, int modifier);
};
extern BarOrderCalls barOrderCalls;

// Every call back to the troops library's function.
void reset_bar_order_calls();
