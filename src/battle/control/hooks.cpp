#include "battle/control/hooks.h"

namespace {

bool no() { return false; }
void no_chat(int) {}
void no_send(const ClockMessage&) {}
void no_view(int32_t*, int32_t*) {}
const uint8_t* no_map(int) { return nullptr; }
int no_formation(int, int, int, int, int, int) { return -1; }
int no_decision(CAiModule*, int) { return 0; }
bool no_graphic(int, StructureGraphic*) { return false; }
int no_definitions() { return 0; }
void no_result(bool) {}
void no_count(int, int, int, int, int) {}
void no_block(const void*, int) {}
void no_withdraw(int) {}

constexpr ControlHooks kDefaults{no,     no,           no_chat,     no_send,    no_view,
                                 no_map, no_formation, no_decision, no_graphic, no_definitions,
                                 no,     no_result,    no_count,    no_block,   no_withdraw};

}  // namespace

ControlHooks controlHooks = kDefaults;

void reset_control_hooks() { controlHooks = kDefaults; }
