/*
 * Holds the table of calls into the libraries above and fills it with stubs that do nothing or
 * answer false, 0, null or -1, so a caller needs no null check on a hook that is not wired.
 */
#include "ui/battle/hooks.h"

namespace {

bool no_campaign() { return false; }
int32_t no_count() { return 0; }
int32_t no_entries(int32_t) { return 0; }
const char* no_name(int32_t) { return nullptr; }
const char* no_entry_name(int32_t, int32_t) { return nullptr; }
// Leaves the output parameters unwritten, so callers must look at the result first.
bool no_shop_entry(int32_t, int32_t, int32_t*, int32_t*, const char**) { return false; }
int32_t no_troop() { return -1; }
void no_campaign_buy(int32_t, int32_t, const char*, int32_t, int32_t) {}
void no_camp_buy(int32_t, int32_t) {}
void no_call() {}
void no_raise(int32_t) {}
void no_chat(const char*) {}
void no_drop(int32_t, int32_t) {}
int no_realm(int) { return -1; }
int no_trailer(LevelTrailer*) { return -1; }
int32_t no_unit(int32_t) { return -1; }

// Filled by position: the order must match BattleUiHooks, and hooks of the same signature can be
// swapped without a compile error. Stubs are shared by signature, so no_campaign also answers for
// troopManagementOpen.
constexpr BattleUiHooks kDefaults{no_campaign, no_count,   no_name,       no_entries, no_entry_name,   no_count,
                                  no_name,     no_entries, no_shop_entry, no_troop,   no_campaign_buy, no_camp_buy,
                                  no_campaign, no_call,    no_raise,      no_chat,    no_drop,         no_call,
                                  no_realm,    no_trailer, no_campaign,   no_call,    no_count,        no_unit,
                                  no_campaign, no_call,    no_drop};

}  // namespace

BattleUiHooks battleUiHooks = kDefaults;

void reset_battle_ui_hooks() { battleUiHooks = kDefaults; }
