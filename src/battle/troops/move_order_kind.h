// The right-click order cycle of the battle window: which order kind becomes pending after the
// current one, by the selected troop, the troop under the cursor and the selection.
#pragma once

// Order kinds of the battle window.
enum OrderKind : int {
  ORDER_NONE = 0,
  ORDER_MOVE = 1,
  ORDER_MERGE = 2,
  ORDER_JOIN_GROUP = 3,
  ORDER_RANGED = 4,
  ORDER_ABILITY = 5,
  ORDER_RUN = 6,
  ORDER_LAY_FIRE = 7,
  ORDER_HERO_FIRST = 17,
  ORDER_TRANSPORT = 28,
  ORDER_HERO_LAST = 29,
};

// The kind that a right click makes pending after `kind`; 0 when no troop is selected. A selected
// troop that cannot walk but can shoot always gets a ranged attack.
int next_order_kind(int kind);
