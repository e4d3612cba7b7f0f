// The level unload: carries a campaign army's survivors, experience, items and gold back into the
// army, stops the sounds, empties the troop and figure tables, releases the unit graphics and the
// level heap with everything on it, closes the battle archives and puts the menu archive and its
// colour table back. Callable at any time after a load started: every step passes over what is
// absent. Also the clean-up of a failed level or save-game load.
//
// The heap is destroyed only once the control thread has left its pass (bit 0x80) and no orders
// are being given (bit 0x10). When either bit stays set through its 25-second wait, the heap is
// left alive and forgotten instead, so a thread still inside a pass never reads freed memory.
#pragma once

constexpr int kUnloadWaitHundredths = 2500;

int unload_level();

// The army's side of the unload (step 2), exposed for tests: the campaign's units and the local
// player's troops that join the army, the items and the gold.
void return_campaign_army();
