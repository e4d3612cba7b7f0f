// How far from the caster the target of a spell may lie, by unit kind, spell and magic level.
#pragma once

#include <cstdint>

// The range in cells of spell 0..5 of a spellcasting unit kind at magic byte `magic` (0 counts as
// level 1, above 3 as level 3); -1 for a kind without spells or a spell outside 0..5.
int32_t spell_range(int unitKind, int spell, int magic);
