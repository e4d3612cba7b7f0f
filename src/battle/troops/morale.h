// Morale, charge and flight. Every test adds a six-sided die (a throw mod 6 + 1, from the troop
// hooks' random source: the battle's dice) to the troop's strength and compares the sum with a
// threshold of its unit.
// Dead troops give the neutral answers: they hold, do not charge, rally and do not flee.
//
// A broken troop takes B_FLUCHT_2 with an escape path queued; while it walks, the movement code
// calls `rally_or_leave_map` every step, so it rallies, leaves the battlefield near the edge (all
// figures lost, booked as killed by the enemy it fled from) or flees on.
#pragma once

constexpr int kMoraleImmune = 0x40;  // troopFlags: never fails a morale test
constexpr int kEscapeSteps = 50;
constexpr int kRallyBlockTicks = 15;
constexpr int kRallyRadius = 5;
constexpr int kMsgFluchtVomFeld = 61;  // {troop, enemy}: int32 each
constexpr int kFluchtVomFeldBytes = 8;

// True when the troop holds against the enemy troop; `modifier` raises the threshold.
bool morale_test(int troop, int enemy, int modifier);
// True when the troop breaks: it starts its flight away from the enemy.
bool flee_if_morale_fails(int troop, int enemy, int modifier);
// True when the troop charges the enemy on its own.
bool charge_test(int troop, int enemy, int modifier);
// True when a fleeing troop rallies; `modifier` lowers the threshold.
bool rally_test(int troop, int modifier);
// One step of a fleeing troop: 1 rallied, -1 left the battlefield, 0 flees on. A rally is tried at
// the start of the path and every sixteen steps, or on every call when `forced`. In a network game
// only the owner's copy rallies or leaves; it sends FLUCHT_VOM_FELD when the troop leaves.
int rally_or_leave_map(int troop, bool forced, int modifier);
// A peer's FLUCHT_VOM_FELD: the troop leaves the battlefield, its figures booked as lost to `enemy`.
void leave_map_from_peer(int troop, int enemy);
// Figures near the troop's leader (a square of `radius` cells) that rally others: heroes of its
// side, and for side 4 the units of type 170.
int count_rallying_figures(int troop, int radius);
