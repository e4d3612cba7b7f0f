#include "gfx3d/hooks.h"

#include "gfx3d/gfx3d_inputs.h"

namespace {
bool no_effect_slot(int, EffectSlotModelView*) { return false; }
uint32_t no_fog() { return 0; }
int zero() { return 0; }
bool no_arrays(PrecipitationArrays*) { return false; }
uint8_t plain_terrain(int, int) { return 0; }
int no_timer(int) { return 0; }
bool no_queue(SpriteQueueView*) { return false; }
void button_up(BattleWindowView* out) { *out = BattleWindowView{}; }
void ignore_order_parameter(int32_t) {}

constexpr Gfx3dHooks kDefaults{no_effect_slot, no_fog, zero,     no_arrays, plain_terrain, zero,
                               zero,           zero,   no_timer, no_queue,  button_up,     ignore_order_parameter};
}  // namespace

Gfx3dHooks gfx3dHooks = kDefaults;

void reset_gfx3d_hooks() { gfx3dHooks = kDefaults; }
