/*
 * Restores the start values part by part, each reset covering the state its own part keeps; the
 * bare pointer `commSendTap` is cleared here, so no tap outlives the run that set it.
 */
#include "net/reset.h"

#include "net/battle_receive.h"
#include "net/game_session.h"
#include "net/hooks.h"
#include "net/named_action_table.h"
#include "net/netforum_actions.h"
#include "net/netforum_client.h"
#include "net/prefs_screen.h"
#include "net/setup_actions.h"
#include "net/setup_calls.h"
#include "net/socketcomm.h"

void reset_net_state() {
  reset_net_hooks();
  reset_game_session();
  reset_battle_calls();
  reset_setup_calls();
  reset_named_action_table();
  reset_host_screen();
  reset_forum_actions();
  reset_prefs_screen();
  reset_forum_calls();
  netForumClient.Reset();
  commSendTap = nullptr;
}
