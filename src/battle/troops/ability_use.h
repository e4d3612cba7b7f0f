// Special abilities: `use_ability` carries an ability of a troop out over two or three calls.
//   1. The start call pays nothing: it throws the failure dice (on the machine that owns the
//      troop, which sends the outcome to the peers), marks the first figure as casting and starts
//      the kind's casting effect.
//   2. The casting effect calls again when its animation ends (kind 33's ability 2 has a second
//      phase that resolves on that same call).
//   3. The resolving call may be blocked (a troop with item 25 within 8 cells) or turned back on
//      the caster (items 26, 27 on the target), pays the cost at the caster's magic level and
//      applies the ability, or plays the failure animation.
// Abilities 6, 7 and 11 are item uses (a fire potion, the place-changing stone, item 9's spell):
// no cost, no dice. A complemented troop index (~troop) is a peer's call: it uses the fail flag the
// owner sent and sends nothing.
//
// Casting state: bit 0 of the first figure's `figureMarks` a casting started, bit 1 its second
// phase; bit 0 of `castFails` the casting fails; the target is `spellTarget` and (`attackCol`,
// `attackRow`); the high nibble of `attackFlags` holds ability + 1.
#pragma once

#include <cstdint>

constexpr uint8_t kCastingStarted = 0x01;
constexpr uint8_t kCastingSecondPhase = 0x02;
constexpr int kBlockingItem = 25;
constexpr int kBlockingRange = 8;
constexpr int kMirrorItem = 26;     // turns a spell back one time in two
constexpr int kReflectItem = 27;    // turns a spell back once and is used up
constexpr int kAntiMagicItem = 28;  // the spell fizzles
constexpr int kThriftItem = 31;     // half the cost comes back
constexpr int kClassMagicResistant = 133;
constexpr int kItemUsedUp = 200;
constexpr int kAbilityRefereeEvent = 8;
constexpr int kFailSound = 54086;
constexpr int kAttackSound = 54011;
constexpr int kSecondPhaseSound = 54013;
constexpr int kSoundKindEffect = 7;
constexpr int kFreeCasterType = 23;  // unitTypeId of a kind-34/35 caster that pays nothing
constexpr int kFreeCasterRecovery = 180;

// 1 when a casting started, resolved or an item was used; 0 when nothing happened (no points, a
// kind without abilities, a blocked or fizzled casting, an ability number outside 0..7 and 11).
int use_ability(int ability, int troop);
