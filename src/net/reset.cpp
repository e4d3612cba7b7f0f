#include "net/reset.h"

#include "net/battle_receive.h"
#include "net/game_session.h"
#include "net/hooks.h"

void reset_net_state() {
  reset_net_hooks();
  reset_game_session();
  reset_battle_calls();
}
