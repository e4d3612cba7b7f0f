// The layout of a save-game file. All integers are little-endian and fields follow each other
// without gaps; whole records are stored as their bytes. Section tags are 10 bytes: the text padded
// with blanks, except the version tag, which ends in a NUL. A battle save (flag 0) holds every
// section, a campaign save only the ones marked "both":
//    1 both    version tag                        18 battle  tile elements, level objects, map objects
//    2 both    the data folder text, 256 bytes     19 battle  the 300 effect slots
//    3 battle  map width, height, cell count      20 both    menu count, stack depth, 5 entries
//    4 battle  100 bytes of realmHostility        21 battle  1024 event lengths
//    5 battle  tile element, map object, tile     22 battle  the event scripts
//              element and level object counts    23 battle  "SAVESFX   ", particle buffers
//    6 battle  playArea                           24 battle  troopEffects
//    7 battle  battleViewRect                     25 battle  "SAVEADDOBJ", three counts
//    8 battle  neighbourSteps                     26 battle  cell areas, complexes, definitions, blob
//    9 battle  the colour map's pitch             27 battle  "SAVEPLMU  ", player table, command bar
//   10 battle  the colour map, pitch x height     28 both    "SAVEKAMP  " + campaign (campaign runs)
//   11 both    the two settings words             29 both    "NEUERBLOCK", game clock
//   12 both    the world clock block              30 battle  "SAVEBEUTE ", playerLoot
//   13 battle  "SAVEMAP   ", the map cells        31 battle  "SAVESCHIRI", referee block
//   14 battle  "SAVEUNITS ", troop presence map   32 both    "SAVEDONE  "
//   15 battle  troops with path and event code
//   16 battle  figure presence map (1 a 68-byte, 2 a 108-byte record)
//   17 battle  figures with their motion records
//
// Behind section 31 a battle save holds "SAVEPASSES": where the round-robin passes stand (the
// control thread's troop scan and AI toggle, 20 bytes; the sight pass's cursor and fading map, two
// int32) and the two sight maps, one byte a cell each. A loaded battle goes on from there as it
// would have run unsaved; a file without the section starts the passes afresh and the maps empty.
// Behind it "SAVEDICE  " holds the state of the battle's dice (one int32): a file without it (an
// older build's) goes on with the dice the battle start seeded.
//
// An address means nothing outside the running program: every pointer slot of a stored record
// (event code, figure animations, tile element and level object sprites, particle buffers) is
// written as 0 when empty and as kStoredPointer when it held an address. Values below the
// address window's reserved start are ids and kept.
#pragma once

#include <cstdint>

#include "platform/sys/addrwin.h"

constexpr int kSaveTagBytes = 10;
inline constexpr char kVersionTag[kSaveTagBytes] = "VER 01.00";
inline constexpr char kTagMap[] = "SAVEMAP   ";
inline constexpr char kTagUnits[] = "SAVEUNITS ";
inline constexpr char kTagEffects[] = "SAVESFX   ";
inline constexpr char kTagObjects[] = "SAVEADDOBJ";
inline constexpr char kTagPlayers[] = "SAVEPLMU  ";
inline constexpr char kTagCampaign[] = "SAVEKAMP  ";
inline constexpr char kTagGameClock[] = "NEUERBLOCK";
inline constexpr char kTagLoot[] = "SAVEBEUTE ";
inline constexpr char kTagReferee[] = "SAVESCHIRI";
inline constexpr char kTagPasses[] = "SAVEPASSES";
inline constexpr char kTagDice[] = "SAVEDICE  ";
inline constexpr char kTagDone[] = "SAVEDONE  ";

constexpr int kSaveDirBytes = 256;
constexpr int kHostilityBytes = 100;
constexpr int kViewRectBytes = 24;
constexpr int kNeighbourStepBytes = 192;
constexpr int kMenuPositionBytes = 28;
constexpr int kGameClockBytes = 36;
constexpr int kControlScanPartBytes = 20;
constexpr int kPlayerLootBytes = 1248;
constexpr int kSavedEvents = 1024;
constexpr int kParticleBytes = 21;

constexpr uint32_t kStoredPointer = 0xFFFFFFFFu;

// The 32-bit value a pointer slot is stored as.
inline uint32_t stored_pointer(uint32_t v) { return v >= plat::kWindowReserved ? kStoredPointer : v; }
// True for a stored value that names an address (to be rebuilt or cleared on load).
inline bool names_address(uint32_t v) { return v >= plat::kWindowReserved; }

// True for the effect kinds whose slot holds a particle buffer at +34 (a pointer slot).
bool particle_kind(int kind);
// Bytes of the particle buffer that an effect slot of `kind` with `count` particles carries in
// section 23; 0 for kinds without a buffer; -1 for a negative count of a kind that counts.
int particle_buffer_bytes(int kind, int count);
