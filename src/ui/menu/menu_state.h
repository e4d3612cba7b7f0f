// The run-time words of the menus: what the input handling, the drawing and the actions share
// between events. All of them are used on the timer thread only.
#pragma once

#include <cstdint>

class CMesh3D;

constexpr int kMenuNameSize = 256;
constexpr int kListPatternSize = 260;
constexpr int kBookReturnFileSize = 196;

enum : int32_t { PLAY_TUTORIAL = 0, PLAY_SINGLE = 1, PLAY_MULTI = 2 };
enum : int32_t { CURSOR_NORMAL = 2, CURSOR_DRAG = 3 };

// The hover text of the "FROM_HELP" text element (null: none) and the 1-based number, among the
// menu's buttons, of the button that set it.
extern const char* helpText;
extern int32_t helpButtonNumber;
// The left button as it was at the end of the previous mouse event.
extern int32_t prevLeftButtonDown;
// The part of the accumulated right-drag distance of a list below one row step.
extern int32_t listDragRest;
// The book page to go back to after a followed book link, and the book file it belongs to.
extern int32_t bookReturnPending, bookReturnPage;
extern char bookReturnFile[kBookReturnFileSize];
// The next campaign turn runs at the next mouse event.
extern uint8_t campaignTurnPending;
// The play mode and file pattern of the last rebuilt file list (-1 and "" before the first).
extern int8_t levelListCacheMode;
extern char levelListCachePattern[kListPatternSize];
// 0 tutorial, 1 single player, 2 multiplayer.
extern int32_t playMode;
// The map pixel the next drawing of a map cut-out centres its view on (-1: none).
extern int32_t mapScrollTargetX, mapScrollTargetY;
// The model of a mesh background (null: none) and its turn: 0 still, 1 turning, 2 follows the mouse.
extern CMesh3D* menuMesh;
extern int32_t menuMeshRotation;
// The menu that the dispatcher opens after a lobby or session end.
extern char nextMenuName[kMenuNameSize];
// Frames drawn.
extern int32_t menuFrameCount;

// Names the menu that the dispatcher opens after a lobby or session end (cut to fit).
void set_next_menu_name(const char* name);

// Remembers the book page to go back to.
void set_book_return(const char* file, int32_t page);

// Every word back to its start value.
void reset_menu_run_state();
