#include "gfx3d/hooks.h"

namespace {
bool no_effect_slot(int, EffectSlotModelView*) { return false; }
uint32_t no_fog() { return 0; }
}  // namespace

Gfx3dHooks gfx3dHooks{no_effect_slot, no_fog};

void reset_gfx3d_hooks() { gfx3dHooks = Gfx3dHooks{no_effect_slot, no_fog}; }
