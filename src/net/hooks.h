// What the transport calls in the parts of the network game that are not built yet. The game
// program wires every hook at start-up; until then each does nothing.
#pragma once

#include <cstdint>

struct NetHooks {
  // `add_chat_line` (sender, colour, text): a line of the chat log; sender -1 is the system.
  void (*addChatLine)(int32_t sender, int32_t colour, const char* text);
};
extern NetHooks netHooks;

// Every hook back to its do-nothing default.
void reset_net_hooks();
