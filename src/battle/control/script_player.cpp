/*
 * Searches three seats for the given realm; the lowest match wins and negative realms are skipped.
 */
#include "battle/control/script_player.h"

#include "battle/control/hooks.h"

int map_script_player(int number) {
  if (!controlHooks.networkGame()) return number;
  for (int seat = 0; seat < 3; ++seat) {
    const int realm = controlHooks.seatRealm(seat);
    if (realm >= 0 && realm == number) return seat;
  }
  return number;
}
