// The level list's callbacks: one info word per listed level (realm, size class, players, victory
// condition) kept in a cache file per play mode, the rows with their icons, and the sorting.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/menu/menu_records.h"

// Bits of an info word.
constexpr int kInfoRealmShift = 0, kInfoSizeShift = 8, kInfoPlayersShift = 16, kInfoVictoryShift = 24;

// Entry n for row n of the level list; grows with the list.
extern std::vector<int32_t> levelListInfo;

// The cache file of a play mode (clamped to 0..2): "TLIST.LST", "ELIST.LST", "MLIST.LST".
const char* level_cache_name(int32_t mode);

void AuswahlSchlacht(int32_t type, MenuElement* element, intptr_t a, int32_t b);
void SortEinzel(int32_t type, MenuElement* element, intptr_t a, int32_t b);

void reset_level_choice();
