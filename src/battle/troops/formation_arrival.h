// What happens around the end of a move in formation: items on a cell are picked up, a battle
// group's troops follow their leader to their places, the referee's area counters follow a figure
// into other areas, and a stopped troop next to a finished transport boards it.
#pragma once

constexpr int kGoldSmall = 46;  // item ids that are gold: 50 and 100 pieces
constexpr int kGoldLarge = 51;
constexpr int kRefereeItemFound = 2;
constexpr int kRefereeFormation = 7;
constexpr int kItemTickerSeconds = 8;
constexpr int kObjTransportSite = 45;  // a transport under construction (first parameter: stage)
constexpr int kObjTransport = 47;      // a transport with its troop in `extra`
constexpr int kTransportFinished = 8;
constexpr int kCountedAreas = 12;  // the referee keeps a no-area count and twelve area counters

// The troop picks up the items on the cell (not with its first two item slots taken): gold goes to
// its player, any other item into its first free slot; each pick-up is sent to the peers, removed
// from the map, told to the referee and, for the local player, shown in the message ticker.
void pick_up_item(int troop, int cell);

// Every other troop of the group led by `leader` walks to its group place around the leader.
void group_follow_leader(int leader);

// The figure's area bits change from its stored `areaMask` to `areaBits`: the referee's counters
// of the troop's player rise for the new areas and fall for the old (the no-area counter when a
// value has no area bit). Areas 1..12 are counted; area 13 (bit 12) has no counter.
void count_area_entry(int troop, int figure, int areaBits);

// True when no other figure occupies a slot of the figure's cell (also for a figure that does not
// exist or stands off the map).
bool figure_alone_on_cell(int figure);

// A troop that stopped within two cells of a finished transport boards it (state 100). True when
// it boarded.
bool board_transport_near(int troop);

// The stopped troop tells the referee its formation while tutorial goals are set.
void report_formation_taken(int troop);
