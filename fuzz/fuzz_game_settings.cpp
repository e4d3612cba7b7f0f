// The host's own settings as GAME_INFO brings them to a joiner, and the seats' words it sets: the
// battle start applies them, the settings screen shows them, steps every button once and checks
// them. Parts: the 134-byte record (short ones padded with zeros); expected players, present
// players and the screen's player.
#include <algorithm>
#include <cstring>

#include "fuzz_support.h"
#include "net/game_session.h"
#include "net/prefs_screen.h"
#include "net/setup_actions.h"
#include "net/setup_calls.h"
#include "ui/menu/menu_callbacks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  static const bool bound = [] {
    bind_prefs_callbacks();
    setupCalls.runDialog = [](ModalDialogProc, void*) { dialogResult = -1; };
    return true;
  }();
  (void)bound;
  const std::vector<fuzz::Bytes> parts = fuzz::split(data, size, 2);
  GameSettings& g = gameSession.settings;
  std::memset(&g, 0, sizeof g);
  if (!parts[0].empty()) std::memcpy(&g, parts[0].data(), std::min(parts[0].size(), sizeof g));
  const uint8_t words[3] = {parts[1].size() > 0 ? parts[1][0] : uint8_t{2},
                            parts[1].size() > 1 ? parts[1][1] : uint8_t{2},
                            parts[1].size() > 2 ? parts[1][2] : uint8_t{0}};
  gameSession.playersExpected.store(words[0]);
  gameSession.playersPresent.store(words[1]);
  settingsPlayer = static_cast<int8_t>(words[2]);
  setup_network_alliances();
  EnterIPrefs();
  for (const MenuCallbackRow& row : menuCallbacks)
    if (row.function && std::strncmp(row.name, "OnPrefs", 7) == 0) row.function(CALLBACK_CLICK, nullptr, 0, 0);
  OnPrefsOK();
  OnPrefsVerbundeteP3();
  return 0;
}
