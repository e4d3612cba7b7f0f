/*
 * Keeps the view's hook table callable from the start: constant defaults fill it, and
 * reset_view_hooks puts them back over whatever was wired.
 */
#include "view/hooks.h"

#include "view/debug_overlay_inputs.h"

namespace {

void no_card(int32_t, int32_t, plat::dd::Surface*, int32_t, int32_t) {}
void no_blit(int32_t, int32_t, int32_t, int32_t, const uint8_t*, int32_t, int32_t) {}
int32_t nothing_selected(int32_t) { return 0; }
int32_t no_network_game() { return 0; }
void no_traffic_graph() {}
void no_traffic(TrafficStats* out) { *out = empty_traffic_stats(); }
int32_t sample_at_start(plat::HSAMPLE) { return 0; }
void no_command_bar() {}
// Leaves both outputs unwritten, so a caller must test for -1 before reading them.
int32_t no_move_target(int32_t*, int32_t*) { return -1; }
void no_frame_box(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

// Positional: the order must match the fields of ViewHooks. Swapping no_traffic_graph and
// no_command_bar would still compile.
constexpr ViewHooks kDefaults{no_card,    no_blit,         nothing_selected, no_network_game, no_traffic_graph,
                              no_traffic, sample_at_start, no_command_bar,   no_move_target,  no_frame_box};

}  // namespace

ViewHooks viewHooks = kDefaults;

void reset_view_hooks() { viewHooks = kDefaults; }
