// The lobby's statuses: the boxes shown at once, and the texts handed to the menu dispatcher
// through `netMessage` and a negative input event.
#include <cstdio>
#include <mutex>

#include "base/shared_flags.h"
#include "net/game_session.h"
#include "net/hooks.h"
#include "net/netforum_client.h"
#include "net/netforum_internal.h"
#include "platform/sys/clock.h"

namespace {

struct Status {
  const char* text;  // null: the text already in netMessage
  int32_t event;     // 0: a box at once
};

constexpr Status kStatuses[] = {
    {"Verbindungsaufbau zum Authentisierungsserver abgebrochen", 0},
    {"Benutzer anlegen abgebrochen", 0},
    {"Fehler beim Spielaufmachen", 0},
    {"Fehler beim Mailverschicken", 0},
    {"Verbinden abgebrochen", 0},
    {"Verbindung zum Server abgebrochen\nBitte neu einloggen!", -12},
    {"Login fehlgeschlagen", -13},
    {"Benutzername existiert schon", -13},
    {"Anlegen des Benutzers fehlgeschlagen", -13},
    {"Authorisierungsserver ist offline\nVersuchen Sie es sp\xE4ter nochmal", -13},
    {"Spielserver ist offline\nVersuchen Sie es sp\xE4ter nochmal", -13},
    {"Dieser Benutzer ist schon angemeldet", -13},
    {"Leveldownload beendet", -14},
    {nullptr, -15},
    {"Spielserver antwortet nicht!", -13},
    {"Datenanforderung abgebrochen", 0},
    {"Der Spieleserver hat eine neue IP.\nBitte nochmal einloggen!", -13},
};
constexpr int kStatusCount = static_cast<int>(sizeof kStatuses / sizeof kStatuses[0]);

// How long a status waits for the dispatcher to take the pending input event, in 1 ms steps.
constexpr int kEventWaitSteps = 30000;

}  // namespace

bool post_forum_event(int32_t event, const char* nextMenu) {
  for (int step = 0; step < kEventWaitSteps; ++step) {
    if (inputEvent.load() == IE_NONE) {
      if (nextMenu) netHooks.setNextMenu(nextMenu);
      if (post_input_event(event)) return true;
    }
    plat::Sleep(1);
  }
  return false;
}

void set_net_message(const char* text) {
  std::lock_guard hold(sessionLock);
  std::snprintf(gameSession.netMessage, sizeof gameSession.netMessage, "%s", text);
}

void show_net_forum_status(int code) {
  if (code < 0 || code >= kStatusCount) return;
  const Status& status = kStatuses[code];
  if (status.event == 0) {
    forumCalls.showMessage(status.text);
    return;
  }
  // The dispatcher reads netMessage once it takes the event: the text goes in only while no other
  // event waits.
  for (int step = 0; step < kEventWaitSteps && inputEvent.load() != IE_NONE; ++step) plat::Sleep(1);
  if (status.text) set_net_message(status.text);
  const char* next = nullptr;
  if (code == 5) next = "NET_FORUM";
  if (code == 13) next = gameSession.lobbyGame.load() ? "I_SPIELE" : "EIGEN_V_INIT_JOIN";
  post_forum_event(status.event, next);
}
