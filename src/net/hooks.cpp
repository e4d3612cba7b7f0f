#include "net/hooks.h"

namespace {

void no_chat_line(int32_t, int32_t, const char*) {}

constexpr NetHooks kDefaults{.addChatLine = no_chat_line,
                             .reportGameResult = [](int) {},
                             .showStatus = [](int) {},
                             .setEditText = [](int, const char*) {},
                             .setButtonValue = [](int, int32_t) {},
                             .setButtonText = [](int, const char*) {},
                             .setNextMenu = [](const char*) {},
                             .getEditText =
                                 [](int, char* out, int size) {
                                   // Gives the caller an empty, ended text; a null buffer or a
                                   // size of 0 is left untouched.
                                   if (out && size > 0) out[0] = 0;
                                 },
                             .lobbyUserName =
                                 [](char* out, int size) {
                                   if (out && size > 0) out[0] = 0;
                                 },
                             .lobbyRealmSlot = [] { return int32_t{-1}; },
                             .enterMultiplayerMenu = [] {},
                             .listAdd = [](int, const char*) {},
                             .listSelect = [](int, int32_t) {},
                             .setListTop = [](int, int32_t) {},
                             .listTop = [](int) { return int32_t{0}; },
                             .focusedEdit = [] { return int32_t{-1}; },
                             .focusEdit = [](int) {},
                             .setOwnArmy = [](int32_t, int32_t, const uint32_t*) {}};

}  // namespace

// kDefaults is a compile-time constant, so the table is filled before dynamic initialisers run.
NetHooks netHooks = kDefaults;

void reset_net_hooks() { netHooks = kDefaults; }
