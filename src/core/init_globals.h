// The game's global start state: init_globals runs once on the main thread before any other thread
// exists. It puts the shared words and tables into their start values, detects the processor's
// extensions, fills the direction tables and the terrain and realm names, finds the install folders,
// opens the unit, menu and sound archives and reads the stored settings.
#pragma once

#include <cstdint>

namespace plat {
struct Heap;
}

// Direction d's neighbours among the six hex directions: (d + 5) mod 6 and (d + 1) mod 6.
extern const uint8_t directionBefore[6];
extern const uint8_t directionAfter[6];

constexpr int kTerrainNames = 28;  // terrain kinds 0..27; 28 and 29 have no name
constexpr int kRealmNames = 12;
extern const char* terrainNames[kTerrainNames];
extern const char* realmNames[kRealmNames];

// The realm of each of the two player seats: seat 0 the human player, seat 1 the computer (1 and 4 at
// start; the options dialog's peace choice sets them).
extern int32_t seatRealms[2];

// The general heap: screen-sized buffers, animation items and frame boxes.
extern plat::Heap* generalHeap;

// 1 when the game can start; 0 when the unit archive's data file cannot be opened or the general
// heap cannot be created.
int init_globals();

// True when the processor has MMX; sets RF_3DNOW in renderFlags when it has 3DNow!. The processor
// type decides first: a 386 or 486 has neither, and nothing is touched.
bool detect_cpu();
// Tests: the processor type that detect_cpu sees (0: the machine's own).
void set_processor_type_for_tests(int type);

// Writes the folders of "grf.dat", "art_grf.dat", "menu.dat" and "snd.dat" where they were found
// into "GH2_GRF", "GH2_ART", "GH2_MENU", "GH2_SND"; settles saveDir ("GH2_SAVE") on a folder that
// holds the levels' music; gives "GH2_SAVEGAMES" saveDir when it has no value.
void find_install_folders();

// Tests: the names and the general heap back to none.
void reset_init_globals();
