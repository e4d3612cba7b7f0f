// The melee drain (kind 52): an attacker troop carrying the draining item is tied to its target
// troop for a while and drains 5 hit points from a random figure of the target for every 100 ticks
// it lasts. Slot field names are EffectSlot's: owner the attacker; arcB the target troop; length
// the duration in ticks; arcA the creator's value (for the view); step ticks elapsed; signY the
// drain accumulator; x, y and distX, distY the centre of the attacker figure chosen last.
#pragma once

int start_drain(int attacker, int target, int duration, int value);
void tick_melee_drain(int ticks, int passCount, int slot);
