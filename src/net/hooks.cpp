#include "net/hooks.h"

namespace {

void no_chat_line(int32_t, int32_t, const char*) {}

constexpr NetHooks kDefaults{.addChatLine = no_chat_line,
                             .reportGameResult = [](int) {},
                             .showStatus = [](int) {},
                             .setEditText = [](int, const char*) {},
                             .setButtonValue = [](int, int32_t) {},
                             .setButtonText = [](int, const char*) {},
                             .setNextMenu = [](const char*) {}};

}  // namespace

NetHooks netHooks = kDefaults;

void reset_net_hooks() { netHooks = kDefaults; }
