// What the core library calls in the libraries above it: the archives that hold the sounds, the
// world clock, and the battle's troops and view as the event sounds see them. The game program
// wires every hook at start-up; until then each does nothing and answers "none".
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/window/window_types.h"

struct SoundArchiveView;
struct EventSoundTroop;

struct CoreHooks {
  // Fills the view of the open sound archive; false while it is not open.
  bool (*soundArchiveView)(SoundArchiveView* out);
  // Reads bytes of the unit archive's data file from `offset`: the bytes read, -1 when the
  // archive is not open.
  int64_t (*unitArchiveRead)(uint64_t offset, void* dst, uint64_t length);
  // Advances the world clock while a battle or deployment runs.
  void (*worldClockAdvance)(int ticks);
  // The world clock's wind strength 0..100 and hour 0..23 (defaults: calm, noon).
  int (*ambientWindStrength)();
  int (*ambientHour)();
  // What the event sounds read of troop `index`: 1 when the troop exists.
  int (*eventSoundTroop)(int index, EventSoundTroop* out);
  // The terrain 0..29 of a cell, -1 for none.
  int (*cellTerrain)(int cell);
  // The battle view's left and top map pixel (left unchanged while there is no view).
  void (*viewScroll)(int32_t* x, int32_t* y);
  // Presents the back buffer a video frame was drawn into; false when no display driver is there
  // to do it (the video then flips its front surface itself).
  bool (*presentVideoFrame)();

  // Start-up, shutdown, control and timer threads
  // CDisplay::Create on the main window: 0 when it fails (default: 1, no display object).
  int (*createDisplay)(plat::HWND window);
  // Marks the display as closing (renderOptions 0x80), so frames stop drawing.
  void (*markDisplayClosing)();
  // CDisplay::Shutdown, then the display driver deleted.
  void (*shutdownDisplay)();
  // load_menu_script: 0 when the script cannot be found (default: looks for the script only and
  // shows "Script nicht gefunden" when it is missing).
  int (*loadMenuScript)(const char* name);
  // start_menus: 0 on failure, leaving gameMode 0 and a window procedure request of -1 (default).
  int (*startMenus)(int menuIndex, const char* entryMenuName);
  // The menu run time's mouse and key events, drawing the menu on top of the stack, and the
  // return to the menu named by the lobby after a session end (pop one level, enter, draw).
  void (*menuTick)(int x, int y, int buttonEvent);
  void (*menuKey)(int key, int buttonEvent);
  void (*drawTopMenu)();
  void (*returnToPreviousMenu)();
  // Whether animation items are running (they ask for a timer event every poll).
  int (*animItemsRunning)();
  void (*stopAnimScript)();
  // The network session and the lobby: end the session, disconnect the lobby client, show the
  // session's message text in the message box dialog, and the session's state byte (-1 while
  // its outcome is not known).
  void (*endGamecomSession)();
  void (*disconnectLobby)();
  void (*showSessionMessage)();
  int (*sessionState)();
  // A game the lobby started (default: none) waits for its outcome 120 s and may be given up with
  // Esc; the lobby client then ends it, shows why and names the next menu.
  bool (*lobbyGame)();
  void (*abandonLobbyGame)();
  // Destroys the menu heap.
  void (*destroyMenuHeap)();
  // Puts the start values of the words that later libraries own (interface troop indices -1, the
  // menu cursor graphic, seat realms, the fog-of-war word, the render options).
  void (*resetUpperGlobals)();
  // The window procedure for a request: 1 menus, 2 battle, 3 deployment, 4 the fourth procedure,
  // any other value the main procedure (default: a procedure that only ends the game on destroy).
  plat::WndProc (*windowProcFor)(int request);
  // The control thread's battle work: one map row, one troop's step, one AI step of the computer
  // player with a controller id (false when there is no such player), the current pass's ticks.
  void (*tickMapRow)();
  void (*controlTroopStep)(int troop);
  bool (*aiStep)(int controllerId, int passTicks);
  int (*passTicks)();
  // The loading screen: the 3D view set up, the off-screen surface copied to the screen twice
  // around one present; then the front surface locked and unlocked for each bar.
  void (*beginLoadingScreen)();
  bool (*lockFrontSurface)(uint16_t** pixels, int* pitchBytes);
  void (*unlockFrontSurface)();

  // Battle loops, window procedures, game mode 16, options and debug tools. runSystemCommand and
  // updateTroops default to the data and troops libraries' own functions; the rest do nothing
  // until wired.
  // A network game's battle changes that peers sent since the last pass (network): applied in the
  // order they came, at the start of each pass of the battle and deployment loops, so that no
  // thread applies them in the middle of a pass.
  void (*applyPeerChanges)();
  void (*runSystemCommand)(int code);  // run_system_command
  void (*updateTroops)(int ticks);     // update_troops
  void (*renderFrame)();               // render_frame (display)
  void (*deploymentOpen)();            // creates the deployment screen and runs its Init
  int (*deploymentHandleEvent)(
      int event);  // CDeploymentScreen::HandleEvent (the taken inputEvent): non-zero asks for an event every pass
  void (*deploymentClose)();                            // deletes the deployment screen
  void (*shutdownGame)();                               // shutdown_game (start-up)
  void (*recreateDisplay)();                            // CDisplay::Create with the main window (window command 1025)
  int (*saveGame)(const char* path, int campaignOnly);  // save_game (the crash save)
  void (*showGdiSurface)();  // FlipToGDISurface of the display driver, for boxes in full screen
  void (*changeDisplayMode)(int width, int height, int fullScreen);  // CDisplay::ChangeMode
  int (*d3dMode)();                                                  // the display's d3dMode (4: a hardware 3D device)
  // Sets realmHostility[a][b] (battle control).
  void (*setRealmHostility)(int a, int b, int hostile);
  // Empties the player table and adds seat 0's realm as the human player (controller 1) and seat
  // 1's as the computer (controller 2); troops of the realms in `markedRealms` (bit per realm) go to
  // player 0, the others to player 1.
  void (*refillPlayers)(int seat0Realm, int seat1Realm, uint32_t markedRealms);
  int (*selectedTroop)();  // the battle's selected troop, -1 none
  // Sets mode and then status of the AI module of the player with this controller id (without the
  // status reset of a mode change); 0 when no player has it.
  int (*setAiType)(int controllerId, int mode, int status);
  plat::WndProc battleWndProc;           // the battle window's procedure (battle interface); null: none yet
  std::atomic<uint32_t>* renderOptions;  // the display's renderOptions (stand-in storage until wired)
  std::atomic<uint32_t>* fogOfWar;       // the battle view's fogOfWar (stand-in storage until wired)
};
extern CoreHooks coreHooks;

// Every hook back to its do-nothing default.
void reset_core_hooks();
