// Hits on what stands on the map: the small objects chained to a cell (destructible, explosive,
// breakable and fragile objects, items lying on the ground, transport objects), and structures
// over several cells (gates, walls, towers, bridges) whose hit points sit in a holder object (type
// 25) at their anchor cell. A structure's damage state picks its picture and its footprint: the
// terrain of each footprint cell in that state.
//
// The damage operations are mirrored with the actor rules of `damage_figure`; the state change
// itself is not sent (its callers send their own messages). Cells off the map, cells without a
// structure and structures without a holder make the operations do nothing.
#pragma once

constexpr int kObjHpHolder = 25;
constexpr int kComplexOpen = 1;
constexpr int kComplexDestroyed = 4;
constexpr int kComplexReburn = 100;  // burns the footprint of the current state again
constexpr int kExplosionDamage = 2000;
constexpr int kEventTriggerOpcode = 40;

// Damages the objects chained to the cell. The hit points left of the last destructible object
// hit that survived, or 0.
int damage_cell_objects(int actor, int cell, int damage);

// Damages the structure standing on the cell and moves it to the damage state its hit points give
// (67 % or more intact, 34..66 % state 2, 1..33 % state 3, 0 destroyed). An open gate stays open
// until it is destroyed.
void damage_complex(int actor, int amount, int col, int row, int cell);

// Puts the structure into a state (0 intact or closed, 1 open, 2..4 damaged, 4 destroyed) and
// writes its footprint terrain; a destroyed structure kills the figures on its footprint (siege
// troops of class 'p' survive), fires the cells' trigger events, leaves ruin colours on the
// minimap and, when it is explosive, deals 2000 damage to the other structures there. A damaged
// structure never returns to 0 or 1. The state it has afterwards; -1 for a structure that does not
// exist.
int set_complex_damage(int complex, int state);

// The cell's first event object (type 16 or 5) whose script begins with the trigger opcode: mode 2
// runs the script and removes the object, mode 0 drops the script and the object, mode 1 only
// looks. 1 when there is one, else 0.
int trigger_cell_event(int cell, int mode);
