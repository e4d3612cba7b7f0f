// What the data library calls in the libraries above it. The game program wires every hook at
// start-up; until then each does nothing.
#pragma once

#include <cstdint>
#include <vector>

struct ArmyUnit;

// The back surface as lockBackSurface hands it out.
struct BackSurfaceLock {
  uint8_t* pixels;
  int32_t pitch;  // bytes
  int32_t width;
  int32_t height;
};
enum : int { BACK_SURFACE_LOCKED = 0, BACK_SURFACE_BUSY = 1, BACK_SURFACE_UNAVAILABLE = 2 };

// Fixed-size parts of a save file that other libraries keep, with their sizes in bytes.
enum SavePart : int {
  SAVE_PART_REALM_HOSTILITY = 0,  // 100: the first 25 int32 of realmHostility
  SAVE_PART_VIEW_RECT = 1,        // 24: battleViewRect left, top, width, height, right, bottom
  SAVE_PART_NEIGHBOUR_STEPS = 2,  // 192: neighbourSteps, 4 int32 for each of 12 directions
  SAVE_PART_MENU_POSITION = 3,    // 28: menuCount, the menuStack depth, its first 5 entries
  SAVE_PART_GAME_CLOCK = 4,       // 36: the game clock's nine counters
  SAVE_PART_PLAYER_LOOT = 5,      // 1248: playerLoot
  SAVE_PART_CONTROL_SCAN = 6,     // 20: the control thread's troop scan and AI toggle
};
// Blocks that other objects write into a save file, each opened by a tag of its own.
enum SaveBlock : int {
  SAVE_BLOCK_WORLD_CLOCK = 0,   // "HexGlobs" + NUL, 20309 bytes in all
  SAVE_BLOCK_PLAYER_TABLE = 1,  // "PLAYERDATA" with its "KI_MODUL" blocks
  SAVE_BLOCK_COMMAND_BAR = 2,   // "BALKMENU"
  SAVE_BLOCK_CAMPAIGN = 3,      // "Kampagne"
  SAVE_BLOCK_REFEREE = 4,       // "SCHIRI"
};
constexpr int64_t kSaveBlockDamaged = -1;

// The request of the in-game file chooser (the battle interface's dialog).
struct FileChooserRequest {
  char title[20];
  char filter[8];  // "*.ghk" or "*.ghs"
  int32_t selection;
  char path[260];  // in: the start folder; out: the chosen file as a full path
  int32_t mode;    // 1 save, 0 load
};
// The system's open or save dialog as choose_file fills it.
struct FileDialogRequest {
  void* owner;
  const char* filter;  // pairs of description and pattern, ended by an empty text
  int filterIndex;
  char* file;  // in and out, room for `fileSize` characters
  int fileSize;
  const char* initialFolder;
  const char* title;  // "Load" or "Save"
  bool save;
  bool mustExist;  // the file must exist (open dialog)
};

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
  // A random number 0..32767 for placement and start phases (the battle's dice).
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

  // Save games and system commands
  // The fixed parts of a save file (SavePart): copies them out of their owner into `bytes` (left
  // zero by default) or back into it. A realm hostility part put back first returns the rest of
  // the matrix to its start table, so no relation of the running program survives a load.
  void (*getSavePart)(int part, uint8_t* bytes, int size);
  void (*setSavePart)(int part, const uint8_t* bytes, int size);
  // The tagged blocks (SaveBlock): appends the owner's block; reads it from the `size` bytes at
  // `bytes` and returns the bytes it took: 0 when its tag is not there (the owner keeps its
  // state), kSaveBlockDamaged when the block fails the owner's checks. With `apply` false the
  // owner only checks and measures; nothing changes.
  void (*writeSaveBlock)(int block, std::vector<uint8_t>* out);
  int64_t (*readSaveBlock)(int block, const uint8_t* bytes, int64_t size, bool apply);
  // Entry `index` (0..1023) of the event table and its length; null and 0 when empty.
  const uint8_t* (*eventScript)(int index, int32_t* length);
  // The terrain minimap's pixels (`cellColourMap`) and its row pitch in bytes; null without them.
  uint8_t* (*cellColourMap)(int32_t* pitch);
  // Empties the message ticker.
  void (*clearMessageTicker)();
  // Asks the battle view for a redraw of its ground (`groundDirty`: 2 the whole ground).
  void (*setGroundDirty)(int value);
  // The battle interface's modal dialogs: the in-game file chooser (non-zero when confirmed) and a
  // message box with one text.
  int (*runFileChooser)(FileChooserRequest* request);
  void (*showMessage)(const char* text);
  // The referee decides the battle: true when the first player won; the tutorial flag.
  bool (*evaluateBattle)();
  bool (*tutorialRunning)();
  // A text of the second language table, or null.
  const char* (*lookupText)(const char* key);
  // A network game runs or ran (`multiplayerOn`, `multiplayerWasOn`).
  bool (*networkGame)();
  // The menus: enters a menu by index, or by name when the index is -1, and paints it; one pass
  // of the menu loop (poll with stop mask 4 and dispatch; by default it ends the modal loop); the
  // stack depth, its top entry and the name of the entry menu.
  void (*enterMenu)(int index, const char* name);
  void (*drawMenu)();
  void (*runMenuPass)();
  int (*menuDepth)();
  void (*setMenuDepth)(int depth);
  int (*menuTop)();
  const char* (*entryMenuName)();
  // The full-screen window: restore (show, set the mode, capture the mouse, hide the cursor) and
  // minimise (release the capture and the display device, minimise, repaint the desktop).
  void (*restoreWindow)();
  void (*minimiseWindow)();
  // Posts a message to the main window.
  void (*postMainMessage)(uint32_t message, uintptr_t wParam, intptr_t lParam);
  // Writes a progress text at (x, y) of the screen (the display's primary surface, else the
  // screen's own device context).
  void (*drawProgressText)(int x, int y, const char* text);
  // The system's open or save dialog: true when the user confirmed.
  bool (*runFileDialog)(FileDialogRequest* request);
};
extern DataHooks dataHooks;

// Every hook back to its do-nothing default.
void reset_data_hooks();
