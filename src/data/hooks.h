// What the data library calls in the libraries above it. The game program wires every hook at
// start-up; until then each does nothing.
#pragma once

#include <cstdint>

struct ArmyUnit;

// The back surface as lockBackSurface hands it out.
struct BackSurfaceLock {
  uint8_t* pixels;
  int32_t pitch;  // bytes
  int32_t width;
  int32_t height;
};
enum : int { BACK_SURFACE_LOCKED = 0, BACK_SURFACE_BUSY = 1, BACK_SURFACE_UNAVAILABLE = 2 };

struct DataHooks {
  // Prints a load progress line (the data file's name, mode -1, when an archive is opened).
  void (*showLoadProgress)(const char* text, int mode);
  // Builds the 12 frames of the radial screen warp (the 3D effects' shock warp).
  void (*buildShockWarp)();

  // Unit types and troop creation
  // Stores a unit file's 112-byte sound set at `index` of the unit sound table.
  void (*storeUnitSoundSet)(int index, const uint8_t* set);
  // The sprite of a figure's current animation kind, facing and phase; null when there is none.
  const uint8_t* (*figureSprite)(int figure);
  // The magic points of a hero troop (0 for any other troop).
  int (*heroMagicPoints)(int troop);
  // The game clock's seconds.
  int (*gameSeconds)();
  // Adds points to the level load's progress bar (`loadProgress`).
  void (*advanceLoadProgress)(int points);

  // Frame warm-up
  // Locks the display's back surface: BACK_SURFACE_LOCKED with `out` filled, BACK_SURFACE_BUSY
  // while it is in use elsewhere, BACK_SURFACE_UNAVAILABLE otherwise (the default).
  int (*lockBackSurface)(BackSurfaceLock* out);
  // Unlocks what lockBackSurface locked.
  void (*unlockBackSurface)();

  // Level load and unload
  // The level's event scripts (`eventTable`): empties every entry; stores entry `index` (0..1023).
  void (*clearEventScripts)();
  void (*storeEventScript)(int index, uint8_t* code, int32_t length);
  // Fills the complex's cover, height class and side from the tile property table.
  void (*setTileProperties)(int complex);
  // Starts the standing effect of a map object: creator 16 (-1 - object, cell), 41 (-1, -1, cell,
  // object), 58 (-1, col, row, 0) or 59 (-1, col, row, graphic id).
  void (*createObjectEffect)(int creator, int a, int b, int c, int d);
  // Rebuilds the effect colour ramps for the pixel format.
  void (*initEffectColours)();
  // Empties the particle pool.
  void (*clearParticlePool)();
  // Loads a texture (or a video frame, negative id) into the texture cache.
  void (*preloadTexture)(int id);
  // Clears the command bar's saved view positions and groups.
  void (*clearCommandBarGroups)();
  // Creates the two map-sized work surfaces (0 or the error of the second lock) and releases them.
  int (*createMapSurfaces)();
  void (*releaseMapSurfaces)();
  // Destroys the display's window brought to the front, if any.
  void (*destroyFrontWindow)();
  // Ends every sample and clears the ambient rows.
  void (*stopAllSamples)();
  // A random number 0..32767 for placement and start phases.
  int (*random)();
  // Campaign and army camp: the campaign runs; the active army's units (null past the end), their
  // removal and appending, its gold and item pool; the camp's roster; the own-army list bought in
  // the camp (unit type id in bits 0..15, item bytes in 16..23 and 24..31) and its emptying.
  bool (*campaignActive)();
  bool (*hasActiveArmy)();
  ArmyUnit* (*armyUnit)(int k);
  void (*removeArmyUnit)(int k);
  void (*appendArmyUnit)(const ArmyUnit* unit);
  int32_t (*armyGold)();
  void (*setArmyGold)(int32_t gold);
  void (*addPoolItem)(int item);
  ArmyUnit* (*rosterUnit)(int k);
  int (*ownArmyCount)();
  uint32_t (*ownArmyEntry)(int k);
  void (*clearOwnArmy)();
  // Battle control: realm a no longer treats realm b as hostile; the player with that controller
  // id owns the troop; the referee's category of a troop; the gold that player 0 collected.
  void (*clearHostility)(int realmA, int realmB);
  bool (*ownsTroopById)(int controller, int troop);
  int (*troopCategory)(int troop);
  int32_t (*lootGold)();
  // The magic level 1..3 of a single-figure spellcaster, 0 for other troops.
  int (*heroMagicLevel)(int troop);
};
extern DataHooks dataHooks;

// Every hook back to its do-nothing default.
void reset_data_hooks();
