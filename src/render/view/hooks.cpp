/*
 * Fills the view's hook table with do-nothing functions, so a hook can be called before a real one
 * is installed.
 */
#include "render/view/hooks.h"

namespace {

void no_card(int32_t, int32_t, plat::dd::Surface*, int32_t, int32_t) {}
void no_blit(int32_t, int32_t, int32_t, int32_t, const uint8_t*, int32_t, int32_t) {}
int32_t nothing_selected(int32_t) { return 0; }

constexpr ViewHooks kDefaults{no_card, no_blit, nothing_selected};

}  // namespace

ViewHooks viewHooks = kDefaults;

void reset_view_hooks() { viewHooks = kDefaults; }
