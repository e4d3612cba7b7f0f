// The chat line typed in a network battle while the command bar's chat page is open.
#include <cstring>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/hooks.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/interface_words.h"
#include "ui/battle/letter_case.h"
#include "ui/battle/window_keys.h"
#include "view/level_inputs.h"

namespace {

constexpr uint32_t kFirstChar = 32, kLastChar = 255;

}  // namespace

void battle_chat_char(uint32_t code) {
  if (!troopsHooks.multiplayerOn() || activeTroop.load() >= 0 || !commandBar.chatEntry.load()) return;
  if (code < kFirstChar || code > kLastChar) return;
  // The command bar draws the line under the world lock; the other keys edit it under it too.
  WorldLockGuard lock(worldLock);
  const size_t length = std::strlen(chatLine);
  if (length >= kChatLineSize - 1) return;
  const auto c = static_cast<uint8_t>(code);
  chatLine[length] = static_cast<char>(shiftDown.load() ? cp1252_upper(c) : cp1252_lower(c));
  chatLine[length + 1] = 0;
}
