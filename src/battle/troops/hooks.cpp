#include "battle/troops/hooks.h"

namespace {

// Path search and sight
void no_microcode(int, int) {}
int no_ticks() { return 0; }
bool single_player() { return false; }
void no_send(int) {}
int full_daylight() { return 5; }
int no_shade() { return 0; }
void no_decay(uint8_t*, uint32_t) {}

constexpr TroopsHooks kDefaults{no_microcode, no_ticks, single_player, no_send, full_daylight, no_shade, no_decay};

}  // namespace

TroopsHooks troopsHooks = kDefaults;

void reset_troops_hooks() { troopsHooks = kDefaults; }
