// A troop's state (`TroopState`) and the one sanctioned way to change it. `set_troop_state` applies
// the entry actions of the new state, mirrors the change to the peers in a network game and keeps
// the order history; a complemented troop index (~troop) applies on this machine without sending
// (the network receiver and the move code use it). A change that is refused leaves the troop as it
// was and returns the state it keeps: melee and ranged fight while it flees (19), a take-off from a
// cave cell, any change of another machine's troop (controller above 4) through a plain index.
#pragma once

constexpr int kOrderHistoryEntries = 5;
constexpr int kOrderHistoryMax = 4;
constexpr int kMsgUnitBefehl = 15;
constexpr int kUnitBefehlBytes = 12;
constexpr int kFlightAltitude = 220;
constexpr int kAnimKindFlying = 9;
constexpr int kSoundTimeSpread = 81;  // battle cry stamp: clock step minus 0..80

// Sets the state; the troop's state afterwards (the requested one for a bad or remote troop).
int set_troop_state(int troop, int state, int actor);
// Records the current state (with its move target or target troop) in front of the order history;
// nothing while the troop is idle.
void push_order_history(int troop);
// Makes a troop idle on this machine without a message; another machine's troop is left alone.
void stop_troop(int troop);
// Ends a troop's walk where it stands. In a network game the machine that owns the troop sends its
// figures' cells and the idle state, so every copy lets it rest on the owner's cells; a copy of
// another machine's troop stops on its own, to be put right by that message.
void end_walk(int troop);
