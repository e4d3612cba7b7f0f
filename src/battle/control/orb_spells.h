// Orbs aimed at a troop. The caster's orb homes on one figure of the target troop (chosen at the
// start and kept) and acts on every pass on which it is within reach:
//   43 strike orb: a blasting strike (animation variant -263, strength 50, size 128) at a random
//      member of the target figure's troop; 2 magic + 4 strikes, then it ends. Its picture code
//      runs from -337 to -345, one step per 15 ticks, and then swings between -345 and -348.
//   53 returning orb: five strikes (variant -275, strength 15, size 64), then it flies back to the
//      caster's first figure and ends there.
//   54 fear spirit: waits one pass a figure of the target troop, then the troop tests its morale
//      (`flee_if_morale_fails` with the caster's magic + 1).
//   55 curse spirit: waits likewise, then lays troop effect 7/4 for 300 seconds of value
//      25 magic + 25 on the target troop.
// Slot field names are EffectSlot's: owner the caster; arcB the target figure; x, y the orb
// (effect pixel frame); picture the picture code; launchHeight 12; step strikes or passes left;
// length the animation clock; signY the swing direction of kind 43; arcA 0.
#pragma once

int launch_strike_orb(int caster, int targetTroop, int = 0, int = 0);
int launch_returning_orb(int caster, int targetTroop, int = 0, int = 0);
int launch_fear_spirit(int caster, int targetTroop, int = 0, int = 0);
int launch_curse_spirit(int caster, int targetTroop, int = 0, int = 0);

void tick_strike_orb(int ticks, int passCount, int slot);
void tick_returning_orb(int ticks, int passCount, int slot);
void tick_fear_spirit(int ticks, int passCount, int slot);
void tick_curse_spirit(int ticks, int passCount, int slot);
