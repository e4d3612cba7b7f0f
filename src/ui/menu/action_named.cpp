// CALLBACK: the named actions of the lobby client and the multiplayer setup, with their waits for
// an answer and their stop rules; a name that is none of them calls the callback-table rows of
// that name as a click without element.
#include <strings.h>
#include <cstring>
#include <thread>

#include "platform/window/input.h"
#include "ui/menu/action_steps.h"
#include "ui/menu/hooks.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/named_actions.h"

namespace {

constexpr int32_t kAwaited = -1;

bool escape_held() { return (plat::GetAsyncKeyState(plat::VK_ESCAPE) & 0x8000) != 0; }

void call_rows_named(const char* name) {
  const size_t length = std::strlen(name);
  for (const MenuCallbackRow& row : menuCallbacks) {
    if (!row.function || strnlen(row.name, sizeof row.name) != length) continue;
    if (strncasecmp(row.name, name, length) == 0) row.function(CALLBACK_CLICK, nullptr, 0, 0);
  }
}

// Waits for the answer that the lobby's receive thread writes; Esc shows the action's status and
// gives up. The answer, or kAwaited when the player gave up.
int32_t wait_for_answer(const NamedAction& action) {
  int32_t (*answer)() = action.wait == NamedActionWait::JOIN_ANSWER ? menuHooks.joinAnswer : menuHooks.lobbyReply;
  for (;;) {
    const int32_t value = answer();
    if (value != kAwaited) return value;
    if (escape_held()) {
      menuHooks.showLobbyStatus(action.status);
      return kAwaited;
    }
    std::this_thread::yield();
  }
}

}  // namespace

Step run_named_callback(const char* name) {
  const int index = find_named_action(name);
  if (index < 0) {
    call_rows_named(name);
    return Step::NEXT;
  }
  const NamedAction& action = namedActions[index];
  const bool result = menuHooks.namedAction(index);
  const bool stopsOnFalse =
      action.stop == NamedActionStop::RESULT_FALSE || action.stop == NamedActionStop::RESULT_FALSE_OR_ANSWER;
  if (!result && stopsOnFalse) return Step::STOP;
  if (action.wait == NamedActionWait::NONE) return Step::NEXT;
  const int32_t answer = wait_for_answer(action);
  if (answer == kAwaited) return Step::STOP;
  const bool stopsOnZero =
      action.stop == NamedActionStop::ANSWER_ZERO || action.stop == NamedActionStop::RESULT_FALSE_OR_ANSWER;
  return answer == 0 && stopsOnZero ? Step::STOP : Step::NEXT;
}
