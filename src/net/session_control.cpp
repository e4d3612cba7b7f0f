/*
 * Runs this machine's side of a network game: it sends chat, leave, result and pause messages and
 * keeps the shared `gameSession` in step with them. The game ends by a decided result, by leaving
 * or by a lost connection, and `battleEnding` tells a loss after the decision from one that aborts
 * the game. Messages go out before `end_gamecom_session` runs, because that empties the seats and
 * deletes the transport. `sessionLock` guards the message text, while the other shared fields used
 * here are mostly atomics.
 */
#include "net/session_control.h"

#include <cstdio>
#include <cstring>

#include "base/shared_flags.h"
#include "net/battle_end.h"
#include "net/change_queue.h"
#include "net/chat_log.h"
#include "net/game_session.h"
#include "net/gamecom_send.h"
#include "net/hooks.h"
#include "net/message_payloads.h"
#include "net/socketcomm.h"
#include "platform/sys/thread.h"
#include "platform/window/window.h"
#include "ui/screen/message_boxes.h"
#include "ui/screen/modal_dialog.h"

namespace {

using T = GameComMessageType;

constexpr int32_t kSystemColour = 255;
constexpr int kResultBytes = 1797;  // the first of the four realm result bytes
constexpr int kAckTimeout = 350;    // hundredths of a second
constexpr uint32_t kCloseMessage = 16;
constexpr int kLeaveSetupEvent = -11, kReleaseEvent = 1;
constexpr int kNetworkBrokenStatus = 13;
constexpr uint8_t kJoinPending = 255;
constexpr int kStreamDrainMs = 2000;

void report_aborted() {
  if (gameSession.lobbyGame.load()) netHooks.reportGameResult(0);
}

void send_toggle_pause(T type, int on) {
  msg::TogglePause m{};
  m.seat = static_cast<uint8_t>(gameSession.ownPlayer.load());
  m.on = on;
  send_to_all(type, m);
}

// Seat -1 stands for nobody in particular: the receiver stores any seat outside its range as -1 in
// `leavingPlayer`.
void send_leaving_seat(int seat) {
  msg::BinWeg m{};
  m.seat = seat;
  send_to_all(T::BIN_WEG, m);
}

// Where a seat's result byte goes: by the realm that the seat's level slot plays.
int result_position(int seat) {
  // A slot beyond the seats gives realm 0 and so the fourth place. A seat whose slot holds realm 4
  // gets place 1, which is byte 1798 of the block.
  const int slot = gameSession.seatRealm[seat].load();
  const int realm = slot < kSeats ? gameSession.mpLevelTrailer.info.partySides[slot] : 0;
  switch (realm) {
    case 1: return 0;
    case 4: return 1;
    case 3: return 2;
    default: return 3;
  }
}

}  // namespace

void send_chat_line(const char* text) {
  msg::ChatLine m{};
  m.seat = gameSession.ownPlayer.load();
  std::snprintf(m.text, sizeof m.text, "%s", text ? text : "");
  const int length = static_cast<int>(std::strlen(m.text));
  // The 5 is the four-byte seat plus the closing zero, which the receiver relies on when it reads
  // the text from byte 4: "Hi" goes out as 7 bytes.
  gamecom_send(kSendToAll, &m, length + 5, message_type_value(T::CHAT_LINE));
  add_chat_line(gameSession.ownPlayer.load(), kSystemColour, m.text);
}

void send_bin_weg() {
  gameSession.battleMessagesOff.store(1);
  gameSession.leavingPlayer.store(gameSession.ownPlayer.load());
  send_leaving_seat(gameSession.ownPlayer.load());
  report_aborted();
}

void send_bin_weg_menu() {
  gameSession.battleMessagesOff.store(1);
  send_to_all(T::BIN_WEG_MENU, msg::OneByte{});
  report_aborted();
}

void send_spiel_beendet(const void* block, int size) {
  // The battle is decided once: a later call (a peer's change applied after the decision) sends nothing.
  if (!block || size != kGameResultBytes || gameSession.battleEnding.load()) return;
  uint8_t result[kGameResultBytes];
  // The reordering works on a copy, so the caller's block stays as it was.
  std::memcpy(result, block, sizeof result);
  uint8_t ordered[4] = {};
  const int seats = gameSession.playersPresent.load() > 2 ? 3 : 2;
  // The bytes are gathered in a second array because source and target places overlap. With seat 0
  // on realm 4 and seat 1 on realm 1, bytes a, b become b, a, 0, 0; a realm nobody plays keeps 0.
  for (int seat = 0; seat < seats; ++seat) ordered[result_position(seat)] = result[kResultBytes + seat];
  std::memcpy(result + kResultBytes, ordered, sizeof ordered);
  std::memcpy(gameSession.mpGameResult, result, sizeof result);
  gameSession.leavingPlayer.store(-1);
  gamecom_send(kSendToAll, result, kGameResultBytes, message_type_value(T::SPIEL_BEENDET));
  begin_battle_end(-1);
  if (gameSession.lobbyGame.load() && gameSession.multiplayerOn.load() && gameSession.isHost.load())
    netHooks.reportGameResult(1);
}

void toggle_pause_networked() {
  GameSession& s = gameSession;
  // A joiner changes nothing of its own here. It asks for the opposite of the present state, and
  // its pause begins or ends only when the host's DO_TOGGLE_PAUSE arrives.
  if (!s.isHost.load()) {
    send_toggle_pause(T::WILL_TOGGLE_PAUSE, s.networkPaused.load() ? 0 : 1);
    return;
  }
  if (s.networkPaused.load()) {
    // A pause belongs to the seat that started it, so the host's key does nothing during a
    // joiner's pause.
    if (s.pausingPlayer.load() != s.ownPlayer.load()) return;
    s.networkPaused.store(0);
    plat::flags_clear(controlFlags, CF_PAUSE_REQUEST | CF_PLAYER_PAUSE);
    send_toggle_pause(T::DO_TOGGLE_PAUSE, 0);
    return;
  }
  s.networkPaused.store(1);
  s.pausingPlayer.store(static_cast<uint8_t>(s.ownPlayer.load()));
  plat::flags_set(controlFlags, CF_PAUSE_REQUEST | CF_PLAYER_PAUSE);
  // The request flags must be set before these waits. Each lasts at most 3.5 seconds and its
  // result is not looked at, so the joiners are told even when an acknowledgement stays out.
  wait_for_flags(controlFlags, CF_CONTROL_PAUSED, kAckTimeout, 0);
  wait_for_flags(controlFlags, CF_CONTROL_PAUSED2, kAckTimeout, 0);
  send_toggle_pause(T::DO_TOGGLE_PAUSE, 1);
}

void end_gamecom_session() {
  GameSession& s = gameSession;
  // Changes the peers sent before they heard of the battle's end are still on their way.
  wait_for_battle_streams(kStreamDrainMs);
  // What has not been applied after the wait is dropped, and only then are the end flags cleared,
  // so the next battle starts without leftovers from this one.
  drop_waiting_changes();
  reset_message_counts();
  s.battleEnding.store(0);
  for (auto& ended : s.streamEnded) ended.store(0);
  for (auto& state : s.seatState) state.store(PS_EMPTY);
  s.playersPresent.store(0);
  // The exchange reads and clears in one step. A second call in a row therefore leaves
  // `wasMultiplayer` at 0.
  s.wasMultiplayer.store(s.multiplayerOn.exchange(0));
  s.joinBusy.store(0);
  s.busyConnection.store(-1);
  // The pointer is null before the destructor runs, so a later load cannot fetch the dying
  // transport. Without a transport the delete does nothing.
  delete gameComm.exchange(nullptr);
}

int QuitSetupMenu() {
  static char question[] = "Verbindung wirklich beenden?";
  run_modal_dialog(confirm_box_proc, question);
  if (dialogResult == 0) return 0;
  send_bin_weg_menu();
  int result = 0;
  // This must be read before `end_gamecom_session` empties the seats. Before PS_BUYING_DONE the
  // menu is left by naming the next one; from then on the waiting dialog is released and
  // `setupAborted` tells its caller why.
  if (own_player_state() < PS_BUYING_DONE) {
    const bool lobby = gameSession.lobbyGame.load() != 0;
    netHooks.setNextMenu(lobby ? "I_SPIELE" : "MULTI");
    post_input_event(kLeaveSetupEvent);
    result = lobby ? 0 : 1;
  } else {
    gameSession.setupAborted.store(1);
    plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
    post_input_event(kReleaseEvent);
  }
  end_gamecom_session();
  return result;
}

void on_gamecom_connect(uint16_t) {}

void on_gamecom_error(int32_t peer, int32_t code, const char* text, const char* location) {
  char line[kChatTextSize];
  std::snprintf(line, sizeof line, "CN:%i Err:%i Msg:%s Loc:%s", peer, code, text ? text : "(null)",
                location ? location : "(null)");
  add_chat_line(-1, kSystemColour, line);
  // `busyConnection` is -1 while no handshake runs, so without the first test an error with peer
  // -1 would match it.
  if (peer >= 0 && peer == gameSession.busyConnection.load()) {  // the joiner in the handshake is gone
    gameSession.joinBusy.store(0);
    gameSession.busyConnection.store(-1);
  }
  // The peer's changes that still wait for the battle's next pass come first.
  if (!hold_loss_for_pass(peer)) take_connection_loss(peer);
}

// There are three outcomes: after the decision only the peer's stream ends; in a running battle
// the others are told with seat -1 and the window is asked to close; before the battle the message
// and reply 0 are left for the menus.
void take_connection_loss(int32_t peer) {
  if (gameSession.battleEnding.load()) {  // a peer that leaves a decided battle has sent its last change
    end_battle_stream(peer);
    return;
  }
  if (own_player_state() == PS_PLAYING) {
    gameSession.battleMessagesOff.store(1);
    gameSession.leavingPlayer.store(-1);
    send_leaving_seat(-1);
    report_aborted();
    plat::PostMessage(plat::main_window(), kCloseMessage, 0, 0);
    return;
  }
  report_aborted();
  {
    std::lock_guard lock(sessionLock);
    std::snprintf(gameSession.netMessage, sizeof gameSession.netMessage, "%s",
                  "Netzwerk unterbrochen!\nSpiel wird abgebrochen");
  }
  // The reply is set after the text, so whoever sees 0 through `session_state` finds the message
  // in place.
  gameSession.joinReply.store(0);
  netHooks.showStatus(kNetworkBrokenStatus);
}

int session_state() {
  const uint8_t reply = gameSession.joinReply.load();
  return reply == kJoinPending ? -1 : reply;
}

void show_session_message() {
  // The dialog gets a copy, so the lock is not held while the box waits for the player.
  static char text[kNetMessageSize];
  {
    std::lock_guard lock(sessionLock);
    std::memcpy(text, gameSession.netMessage, sizeof text);
    text[sizeof text - 1] = 0;
  }
  run_modal_dialog(message_box_proc, text);
}
