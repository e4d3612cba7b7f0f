#include "battle/troops/hooks.h"

namespace {

void no_microcode(int, int) {}
int no() { return 0; }
void no_send(int) {}
int full_daylight() { return 5; }
void no_decay(uint8_t*, uint32_t) {}

constexpr TroopsHooks kDefaults{
    // Path search and sight
    .runMicrocode = no_microcode, .passTicks = no, .multiplayerOn = no,      .sendForceUnitTo = no_send,
    .daylight = full_daylight,    .shade = no,     .decayViewMap = no_decay,
};

}  // namespace

TroopsHooks troopsHooks = kDefaults;

void reset_troops_hooks() { troopsHooks = kDefaults; }
