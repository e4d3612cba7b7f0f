// The chat line typed in a network battle while the command bar's chat page is open.
#include <cstring>

#include "base/shared_flags.h"
#include "battle/troops/hooks.h"
#include "ui/battle/command_bar.h"
#include "ui/battle/interface_words.h"
#include "ui/battle/window_keys.h"
#include "view/level_inputs.h"

namespace {

constexpr uint32_t kFirstChar = 32, kLastChar = 255;

// Letter case in code page 1252, which the game's texts use: ASCII, the Latin-1 letters (without
// the multiplication and division signs) and the four pairs at 0x8a..0x9f.
uint8_t cp1252_upper(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  if (c >= 0xe0 && c <= 0xfe && c != 0xf7) return static_cast<uint8_t>(c - 32);
  if (c == 0x9a || c == 0x9c || c == 0x9e) return static_cast<uint8_t>(c - 16);
  if (c == 0xff) return 0x9f;
  return c;
}

uint8_t cp1252_lower(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
  if (c >= 0xc0 && c <= 0xde && c != 0xd7) return static_cast<uint8_t>(c + 32);
  if (c == 0x8a || c == 0x8c || c == 0x8e) return static_cast<uint8_t>(c + 16);
  if (c == 0x9f) return 0xff;
  return c;
}

}  // namespace

void battle_chat_char(uint32_t code) {
  if (!troopsHooks.multiplayerOn() || activeTroop.load() >= 0 || !commandBar.chatEntry.load()) return;
  if (code < kFirstChar || code > kLastChar) return;
  const size_t length = std::strlen(chatLine);
  if (length >= kChatLineSize - 1) return;
  const auto c = static_cast<uint8_t>(code);
  chatLine[length] = static_cast<char>(shiftDown.load() ? cp1252_upper(c) : cp1252_lower(c));
  chatLine[length + 1] = 0;
}
