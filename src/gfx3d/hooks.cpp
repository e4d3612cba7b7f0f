#include "gfx3d/hooks.h"

namespace {
bool no_effect_slot(int, EffectSlotModelView*) { return false; }
uint32_t no_fog() { return 0; }
// Animation scripts
uint8_t* no_menu(int32_t*, int32_t*) { return nullptr; }
int32_t no_marks() { return 0; }
MapMark* no_mark(int32_t) { return nullptr; }
void drop_mark(const MapMark&) {}
void drop_mark_before(int32_t, const MapMark&) {}

constexpr Gfx3dHooks kDefaultHooks{no_effect_slot, no_fog, no_menu, no_marks, no_mark, drop_mark, drop_mark_before};
}  // namespace

Gfx3dHooks gfx3dHooks = kDefaultHooks;

void reset_gfx3d_hooks() { gfx3dHooks = kDefaultHooks; }
