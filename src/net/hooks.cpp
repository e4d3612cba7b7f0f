#include "net/hooks.h"

namespace {

void no_chat_line(int32_t, int32_t, const char*) {}

constexpr NetHooks kDefaults{no_chat_line};

}  // namespace

NetHooks netHooks = kDefaults;

void reset_net_hooks() { netHooks = kDefaults; }
