/*
 * Starts the link table with empty functions instead of null pointers, so callers can use each
 * link without testing it, and lets a reset drop whatever was filled in.
 */
#include "net/session_links.h"

namespace {

constexpr SessionLinks kDefaults{.reportGameResult = [](int) {},
                                 .showStatus = [](int) {},
                                 .setEditText = [](int, const char*) {},
                                 .setButtonValue = [](int, int32_t) {},
                                 .setButtonText = [](int, const char*) {},
                                 .setNextMenu = [](const char*) {}};

}  // namespace

SessionLinks sessionLinks = kDefaults;

void reset_session_links() { sessionLinks = kDefaults; }
