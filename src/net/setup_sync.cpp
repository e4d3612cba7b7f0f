// The screens between the seat menu and the battle: the seat states they set, the host's request
// for the armies and its start of the battle.
#include <cstdint>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "core/game_clock.h"
#include "data/level_file.h"
#include "net/chat_log.h"
#include "net/game_session.h"
#include "net/gamecom_send.h"
#include "net/hooks.h"
#include "net/message_payloads.h"
#include "net/mp_level.h"
#include "net/player_list.h"
#include "net/setup_actions.h"
#include "net/setup_calls.h"
#include "net/setup_shared.h"
#include "net/traffic.h"

namespace {

enum : int { kNextButton = 0 };

void redraw_lists() {
  refresh_mp_chat();
  refresh_mp_player_list();
}

void hide_next_on_joiners() {
  // The host's button is left as it is.
  if (!gameSession.isHost.load()) netHooks.setButtonValue(kNextButton, 1);
}

// Whether every present seat is in the state.
bool all_present_in(int state) {
  // With nobody present the loop checks nothing and the result is true, so callers test
  // all_players_present first.
  const int present = gameSession.playersPresent.load();
  for (int seat = 0; seat < present && seat < kSeats; ++seat)
    if (gameSession.seatState[seat].load() != state) return false;
  return true;
}

}  // namespace

int Eigen_V_EnterPreSync() {
  // The state goes out before the path is built, so the peers see PS_BUYING_DONE even when the
  // path turns out too long.
  set_own_seat_state(PS_BUYING_DONE);
  bool pathFits = false;
  {
    // The receive thread writes the same path when the armies arrive, under the same lock.
    std::lock_guard lock(sessionLock);
    pathFits = level_path(currentLevelFile, sizeof currentLevelFile, gameSession.mpLevelName);
  }
  if (!pathFits) show_setup_message(kPathTooLong);
  redraw_lists();
  hide_next_on_joiners();
  return 1;
}

int EnterIPreSync() {
  redraw_lists();
  return 1;
}

// Each check refuses with its own message and changes nothing; only when all of them pass are the
// armies requested.
int EnterIDatenLaden() {
  if (!gameSession.isHost.load()) {
    show_setup_message("Sie sind nicht der Host!");
    return 0;
  }
  if (!all_players_present()) {
    show_setup_message(kNotAllThere);
    return 0;
  }
  const int present = gameSession.playersPresent.load();
  for (int seat = 0; seat < present && seat < kSeats; ++seat) {
    if (is_realm_taken(seat)) {
      show_setup_message("Jeder mu\xDF ein anderes Reich haben!");
      return 0;
    }
  }
  if (!all_present_in(PS_BUYING_DONE)) {
    show_setup_message(kNotAllReady);
    return 0;
  }
  // The host does not wait for a list from itself: three players present leave two pending. The
  // count is stored before the request goes out, so that an early answer cannot meet an old count.
  gameSession.unitListsPending.store(present - 1);
  send_to_all(GameComMessageType::BRAUCHE_EINHEITEN, msg::OneByte{});
  gameSession.setupAborted.store(0);
  return 1;
}

void enter_deployment_state() { set_own_seat_state(PS_DEPLOYING); }

int EnterISync() {
  set_own_seat_state(PS_DEPLOYED);
  redraw_lists();
  hide_next_on_joiners();
  return 1;
}

// Returns 1 on refusal as well, so the result does not tell whether the battle started.
int EnterIStart() {
  if (!gameSession.isHost.load() || !all_players_present()) return 1;
  // Seat 0 is included, so the host must have passed through EnterISync too.
  if (!all_present_in(PS_DEPLOYED)) {
    show_setup_message(kNotAllReady);
    return 1;
  }
  // Written directly instead of through set_own_seat_state, so no NEW_STATUS goes out; the peers
  // get START_GAME below.
  gameSession.seatState[0].store(PS_PLAYING);
  const int present = gameSession.playersPresent.load();
  // Takes the realms afresh from the final slots: a seat in slot 2 gets partySides[2], whatever
  // playerRealm held before.
  for (int seat = 0; seat < present && seat < kSeats; ++seat) playerRealm[seat] = slot_realm(seat_slot_of(seat));
  clear_chat_log();
  set_traffic_start(gameClock.GetSeconds());
  send_to_all(GameComMessageType::START_GAME, msg::OneByte{});
  gameSession.setupAborted.store(0);
  plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
  inputEvent.store(IE_MOUSE);
  return 1;
}
