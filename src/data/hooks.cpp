/*
 * Supplies the default functions behind dataHooks, so that the data library can call a hook before
 * the program has wired it. Hooks with the same signature share a stub, and the answers read as
 * absence or refusal, such as null, zero, false, or -1 for the menu stack. kDefaults ties stubs to
 * hooks by position, and both the start value and reset_data_hooks copy that whole table.
 */
#include "data/hooks.h"

#include "base/shared_flags.h"
#include "battle/troops/battle_dice.h"

namespace {

void no_progress(const char*, int) {}
void nothing() {}
void no_sound_set(int, const uint8_t*) {}
const uint8_t* no_sprite(int) { return nullptr; }
int zero_of(int) { return 0; }
int zero() { return 0; }
void no_points(int) {}
int no_back_surface(BackSurfaceLock*) { return BACK_SURFACE_UNAVAILABLE; }
void no_script(int, uint8_t*, int32_t) {}
void no_effect(int, int, int, int, int) {}

bool no() { return false; }
ArmyUnit* no_unit(int) { return nullptr; }
void no_append(const ArmyUnit*) {}
int32_t no_gold() { return 0; }
void no_set_gold(int32_t) {}
uint32_t no_entry(int) { return 0; }
void no_hostility(int, int) {}
bool owns_none(int, int) { return false; }
// Leaves the buffer as it came, so a caller that saves these bytes has to clear it first.
void no_part(int, uint8_t*, int) {}
void no_set_part(int, const uint8_t*, int) {}
void no_block(int, std::vector<uint8_t>*) {}
// Zero says that the block's tag is not there, so the reader advances by nothing.
int64_t block_absent(int, const uint8_t*, int64_t, bool) { return 0; }
const uint8_t* no_script_entry(int, int32_t* length) {
  *length = 0;
  return nullptr;
}
uint8_t* no_colour_map(int32_t* pitch) {
  *pitch = 0;
  return nullptr;
}
int cancel_chooser(FileChooserRequest*) { return 0; }
void no_message(const char*) {}
const char* no_text(const char*) { return nullptr; }
void no_menu(int, const char*) {}
// Without menus nothing can end a modal menu loop but the loop itself.
void end_modal_loop() { plat::flags_clear(uiFlags, UF_MODAL_DIALOG); }
int empty_menu_stack() { return -1; }
const char* no_menu_name() { return ""; }
void no_post(uint32_t, uintptr_t, intptr_t) {}
void no_progress_text(int, int, const char*) {}
bool cancel_dialog(FileDialogRequest*) { return false; }

// The order must follow the fields of DataHooks exactly: many neighbours share a signature, so two
// swapped entries would still compile. The random hook gets the real battle_die instead of a stub.
constexpr DataHooks kDefaults{
    no_progress, nothing, no_sound_set, no_sprite, zero_of, zero, no_points, no_back_surface, nothing,
    // Level load and unload
    nothing, no_script, no_points, no_effect, nothing, nothing, no_points, nothing, zero, nothing, nothing, nothing,
    battle_die, no, no, no_unit, no_points, no_append, no_gold, no_set_gold, no_points, no_unit, zero, no_entry,
    nothing, no_hostility, owns_none, zero_of, no_gold, zero_of,
    // Save games and system commands
    no_part, no_set_part, no_block, block_absent, no_script_entry, no_colour_map, nothing, no_points, cancel_chooser,
    no_message, no, no, no_text, no, no_menu, nothing, end_modal_loop, empty_menu_stack, no_points, empty_menu_stack,
    no_menu_name, nothing, nothing, no_post, no_progress_text, cancel_dialog};

}  // namespace

DataHooks dataHooks = kDefaults;

void reset_data_hooks() { dataHooks = kDefaults; }
