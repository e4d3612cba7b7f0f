#include "render/view/hooks.h"

namespace {

void no_card(int32_t, int32_t, plat::dd::Surface*, int32_t, int32_t) {}
void no_blit(int32_t, int32_t, int32_t, int32_t, const uint8_t*, int32_t, int32_t) {}

constexpr ViewHooks kDefaults{no_card, no_blit};

}  // namespace

ViewHooks viewHooks = kDefaults;

void reset_view_hooks() { viewHooks = kDefaults; }
