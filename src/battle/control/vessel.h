// Kind 100: a vessel carries its troop across the water, one cell every 100 ticks, and sets it
// ashore at the destination. The vessel is a map object of the level: type 47 while loaded, 45
// empty; its extra word names the troop aboard, its second and third parameter bytes hold the pixel
// offset at which the view draws it relative to its cell, and its graphic id the direction (0..5)
// back to the cell it came from. Fields:
//   owner         the vessel's map object
//   x, y          its current cell (column, row)
//   distX, distY  the destination cell
//   step          tick accumulator, starting at 100 so that the first step comes on the first pass
//   length        ticks per cell, 100
// Each machine runs the voyage alone; nothing is sent.
#pragma once

constexpr int kEffectVesselVoyage = 100;
constexpr int kLoadedVessel = 47;
constexpr int kEmptyVessel = 45;

// The slot, or -1 when none is free (no voyage).
int start_vessel_voyage(int vesselObject, int col, int row, int toCol, int toRow);
void tick_vessel_voyage(int slot, int ticks);
// Ends every voyage of the vessel where it stands (a new order for it).
void stop_vessel_voyages(int vesselObject);

// The direction 0..5 of the vessel's next step from (col, row) toward the destination, or -1 to
// stay: for a destination off the map and when no way over water leads there. The step goes to a
// neighbour that lies one step nearer to the destination over water cells (terrain 9..13; the
// destination counts whatever its terrain), tried from `firstDir` turning right and left by turns,
// so the vessel keeps its heading where it can and never runs in circles. The own cell gives
// `firstDir`.
int choose_vessel_step(int col, int row, int toCol, int toRow, int firstDir);
