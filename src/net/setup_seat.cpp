// The seat menu "EIGEN_V_MITOHNE": its entry, the chat line, the realm button, the shops and the
// readiness check before the level starts.
#include <cstdint>
#include <mutex>

#include "campaign/roster_handover.h"
#include "net/chat_log.h"
#include "net/game_session.h"
#include "net/gamecom_send.h"
#include "net/hooks.h"
#include "net/message_payloads.h"
#include "net/player_list.h"
#include "net/session_control.h"
#include "net/setup_actions.h"
#include "net/setup_calls.h"
#include "net/setup_shared.h"
#include "ui/battle/choice_dialogs.h"
#include "ui/menu/hooks.h"

namespace {

enum : int { kChatEdit = 1, kRealmButton = 0 };
constexpr int kAllyShops = 6;

// Goes from the own seat to its slot, the slot's realm and the realm's name. An invalid seat gives
// slot -1 and so realm 0; a null name leaves the button empty.
void show_own_realm() {
  const char* name = realm_name(slot_realm(seat_slot_of(gameSession.ownPlayer.load())));
  netHooks.setButtonText(kRealmButton, name ? name : "");
}

// A shop: the camp with the slot's own realm (ally 0) or ally realm `ally` 1..6 of the slot.
int enter_shop(int ally) {
  if (!all_players_present()) {
    show_setup_message(kNotAllThere);
    return 0;
  }
  set_own_seat_state(PS_BUYING);
  const int slot = seat_slot_of(gameSession.ownPlayer.load());
  int realm = 0;
  // Ally n is stored at index n - 1, so ally 6 reads allyRealms[slot][5]. An ally realm of 0, or a
  // seat without a valid slot, opens no camp.
  if (ally > 0 && slot >= 0) realm = gameSession.settings.allyRealms[slot][ally - 1];
  if (ally == 0 || realm > 0) {
    char level[kLevelNameSize];
    {
      // The lock covers the copy alone, so the camp is opened from a private copy of the name
      // without holding it.
      std::lock_guard lock(sessionLock);
      copy_text(level, sizeof level, gameSession.mpLevelName);
    }
    open_mp_army_camp(level, slot, realm);
  }
  // Runs whether or not a camp was opened, so the seat does not stay in PS_BUYING for the peers.
  EnterIMitOhne();
  return 1;
}

// Whether two seats that play the game share a level slot.
bool slots_shared() {
  // Slots 0, 1, 0 count as shared with three expected players, but not with two, because seat 2 is
  // then left out.
  const int s0 = gameSession.seatRealm[0].load(), s1 = gameSession.seatRealm[1].load();
  if (gameSession.playersExpected.load() < 3) return s0 == s1;
  const int s2 = gameSession.seatRealm[2].load();
  return s0 == s1 || s0 == s2 || s1 == s2;
}

}  // namespace

int EnterIMitOhne() {
  show_own_realm();
  set_own_seat_state(PS_MULTIPLAYER_MENU);
  refresh_mp_player_list();
  netHooks.setButtonValue(kRealmButton, gameSession.lobbyGame.load() ? 1 : 0);
  fill_mp_ally_buttons();
  return 1;
}

int OnEigenVEnter() {
  char line[kChatTextSize];
  netHooks.getEditText(kChatEdit, line, sizeof line);
  send_chat_line(line);
  netHooks.setEditText(kChatEdit, "");
  return 1;
}

// Moves the own seat to the next slot. Declining the question leaves roster and slot as they were.
int Eigen_V_MitOhne_Reich() {
  if (!all_players_present()) {
    show_setup_message(kNotAllThere);
    return 0;
  }
  if (rosterPresent && !confirm_setup_question("Durch den Reichwechsel werden Ihre gekauften Einheiten gel\xF6scht!"))
    return 0;
  // The bought units go before the slot changes, so no roster from the old realm remains under the
  // new one.
  rosterCount = 0;
  rosterPresent = 0;
  menuHooks.armyCampReset();
  const int seat = gameSession.ownPlayer.load();
  if (seat < 0 || seat >= kSeats) return 1;
  const int expected = gameSession.playersExpected.load();
  // Wraps around: with three expected players slot 1 becomes 2 and slot 2 becomes 0. The test of
  // `expected` avoids a division by zero.
  const int slot = expected > 0 ? (gameSession.seatRealm[seat].load() + 1) % expected : 0;
  gameSession.seatRealm[seat].store(static_cast<uint8_t>(slot));
  playerRealm[seat] = slot_realm(slot);
  show_own_realm();
  // The peers get the slot, not the realm id. A slot already held by another seat is not skipped
  // here; Eigen_V_CheckFertig catches it.
  send_to_all(GameComMessageType::NEW_REICH, msg::SeatByte{static_cast<uint8_t>(seat), static_cast<uint8_t>(slot)});
  refresh_mp_player_list();
  fill_mp_ally_buttons();
  return 1;
}

int Eigen_V_EnterKaufen() { return enter_shop(0); }
int Eigen_V_EnterV1() { return enter_shop(1); }
int Eigen_V_EnterV2() { return enter_shop(2); }
int Eigen_V_EnterV3() { return enter_shop(3); }
int Eigen_V_EnterV4() { return enter_shop(4); }
int Eigen_V_EnterV5() { return enter_shop(5); }
int Eigen_V_EnterV6() { return enter_shop(kAllyShops); }

int Eigen_V_Levelinfo() {
  if (gameSession.mpLevelName[0]) setupCalls.runDialog(deploy_conditions_proc, nullptr);
  return 1;
}

int Eigen_V_CheckFertig() {
  if (!all_players_present()) {
    show_setup_message(kNotAllThere);
    return 0;
  }
  if (!rosterPresent && !confirm_setup_question("Sie haben noch keine Einheiten gekauft!\nWirklich weiter?")) return 0;
  // Checked after the question about the empty roster, so agreeing to go on without units does not
  // get past a shared slot.
  if (slots_shared()) {
    show_setup_message("Sie m\xFCssen Ihr Reich \xE4ndern!");
    return 0;
  }
  return 1;
}
