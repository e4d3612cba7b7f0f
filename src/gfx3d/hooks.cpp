/*
 * Gives the 3D engine a table of function pointers that can be called from the start. Small
 * placeholder functions fill the table until the program overwrites its entries. Resetting copies
 * the placeholders back over everything wired, so the program must then wire its hooks again.
 */
#include "gfx3d/hooks.h"

#include "gfx3d/gfx3d_inputs.h"

namespace {
bool no_effect_slot(int, EffectSlotModelView*) { return false; }
uint32_t no_fog() { return 0; }
// Animation scripts
uint8_t* no_menu(int32_t*, int32_t*) { return nullptr; }
int32_t no_marks() { return 0; }
MapMark* no_mark(int32_t) { return nullptr; }
void drop_mark(const MapMark&) {}
void drop_mark_before(int32_t, const MapMark&) {}
// Animation player
bool no_map_view(const MenuElement*, MapViewGeometry*) { return false; }
void ignore_scroll(MenuElement*, int32_t, int32_t) {}
const uint16_t* no_map_picture(int32_t*, int32_t*) { return nullptr; }
// Precipitation, sprite queue and clock widget
int zero() { return 0; }
// Leaves the output untouched, so a caller must test the result before using the pointers.
bool no_arrays(PrecipitationArrays*) { return false; }
uint8_t plain_terrain(int, int) { return 0; }
int no_timer(int) { return 0; }
bool no_queue(SpriteQueueView*) { return false; }
// There is no result to signal absence, so the record itself is cleared.
void button_up(BattleWindowView* out) { *out = BattleWindowView{}; }
void ignore_order_parameter(int32_t) {}

// A member added to Gfx3dHooks without an entry here would be null and crash when called.
constexpr Gfx3dHooks kDefaultHooks{
    .effectSlotModelView = no_effect_slot,
    .fogOfWar = no_fog,
    .menuElementBlock = no_menu,
    .mapMarkCount = no_marks,
    .mapMark = no_mark,
    .appendMapMark = drop_mark,
    .insertMapMark = drop_mark_before,
    .mapViewGeometry = no_map_view,
    .setMapViewScroll = ignore_scroll,
    .campaignMapPicture = no_map_picture,
    .precipitation = zero,
    .precipitationArrays = no_arrays,
    .screenToHexTerrain = plain_terrain,
    .clockHour = zero,
    .clockMinute = zero,
    .windDirection = zero,
    .troopEffectTimer = no_timer,
    .spriteQueue = no_queue,
    .battleWindow = button_up,
    .setOrderParameter = ignore_order_parameter,
};
}  // namespace

Gfx3dHooks gfx3dHooks = kDefaultHooks;

void reset_gfx3d_hooks() { gfx3dHooks = kDefaultHooks; }
