#include "net/reset.h"

#include "net/game_session.h"
#include "net/hooks.h"
#include "net/session_links.h"

void reset_net_state() {
  reset_net_hooks();
  reset_session_links();
  reset_game_session();
}
