// Harm to soldiers: a figure loses hit points, a figure dies, the figures of a cell are hit or
// killed, a figure's ammunition changes. Each is a mirrored change: in a network game the machine
// that owns the actor sends it to the peers before applying it, and the peer applies it in the
// remote form without sending again.
//
// Actors: a troop index (0..809); -1 none (in a network game only the host applies such a change);
// -2 a peer's change (applied, not sent). A change whose actor is a troop of another machine
// (controller above 4) is not applied here: it arrives from that machine. For `kill_figure` every
// value k below -1 is a peer's kill by troop -2 - k, so -2 stands for troop 0; a peer's kill without
// a killer comes through `kill_figure_from_peer`, which books it as a kill by nobody.
//
// A figure is alive while it is listed among its troop's first `figureCount` members; the dead stay
// listed after the living.
#pragma once

constexpr int kCorpseStill = 10;  // map object types of corpses
constexpr int kCorpseFalling = 11;
constexpr int kItemLastStand = 19;  // used up when its troop dies, every other item is dropped
constexpr int kItemHealing = 42;    // used by a lone figure at 1 hit point or less
constexpr int kKillCellAtTarget = 12;
constexpr int kKillCellRandom = -12;

// The network rule of a change that this machine makes itself (actor not -2): outside a network
// game always; in one, not for actor -1 on a client nor for a troop of another machine.
bool actor_applies_here(int actor);

// Takes `amount` hit points off the figure, after the shields of its troop (effects 19, 148, 84 in
// this order) have absorbed what they can. The figure's hit points afterwards; below 1 the caller
// kills it. A figure or troop that does not exist answers 0 and nothing changes.
int damage_figure(int actor, int figure, int amount);
// Sets the figure's hit points to a heal's result `hp` where `actor`'s changes are decided
// (actor_applies_here): in a network game as a loss (negative for a gain) sent to the peers
// (SUB_HP; a gain passes the shields), else in place. Healers throw their dice only on that copy.
void heal_figure(int actor, int figure, int hp);
// Whether the copy that owns the figure's troop may still save it from a blow with the healing item:
// a lone figure of another machine's troop that holds one. Such a figure waits for its owner's
// word (the item's use or the death) instead of dying on this copy.
bool owner_may_heal(int figure);

// Kills a living figure: books the loss, leaves a corpse, drops the items of a troop that is gone
// and tests the troop's morale. `direction` 0..5 is the fall direction, anything else a random one.
// 1 when the figure died, 0 when nothing happened.
int kill_figure(int killer, int figure, int direction);
// A kill by nobody (booked so) that follows `actor`'s blow: the copy that applied the blow decides
// it and, in a network game, sends it (DEL_BASE with killer -1), as for any kill. `kill_figure(-1, …)`
// instead leaves the kill to the host.
int kill_figure_booked_to_nobody(int actor, int figure, int direction);
// The same for a peer's DEL_BASE or fatal SUB_HP: `killer` is the troop the peer named, -1 none.
int kill_figure_from_peer(int killer, int figure, int direction);

// Changes a figure's ammunition by `delta`; it never falls below 2. ~figure is a peer's change.
void add_ammo(int figure, int delta);

// Every figure of the cell takes `damage`; a figure left below 1 hit point dies. With kind 31 the
// troops of the survivors are shaken (effect 130).
void hit_cell_figures(int actor, int kind, int col, int row, int damage);

// Mode 12 kills every figure of the cell, each falling toward the cell (x, y); mode -12 in a random
// direction; other modes do nothing.
void kill_cell_figures(int x, int y, int col, int row, int mode);
