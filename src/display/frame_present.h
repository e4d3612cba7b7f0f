// One battle frame: mode toggles, relative mouse, scene light, the view drawn into the back buffer
// (or the system-memory frame), the timing bars and chat, and the presentation. Also the brackets of
// the Direct3D passes.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/shared_flags.h"
#include "platform/ddraw/ddraw.h"

// renderOptions bits.
enum : uint32_t {
  RO_DEBUG_OVERLAY = 0x1,
  RO_FRAME_BUFFER = 0x2,  // the view is drawn into the system-memory frame
  RO_NO_3D = 0x4,         // no Direct3D passes
  RO_CLOSING = 0x80,      // the game is closing
  RO_FRAME_BUFFER_CHOICE = 0x20,
  RO_NO_3D_CHOICE = 0x40,
  RO_OPTION_BIT3 = 0x8000,   // copy of settingsFlags bit 3
  RO_OPTION_BIT2 = 0x10000,  // copy of settingsFlags bit 2
};
extern std::atomic<uint32_t> renderOptions;

// runFlags bits of the frame.
enum : uint32_t {
  RUN_OPTION_BIT0 = 0x10,          // copy of settingsFlags bit 0
  RUN_PROFILING = 0x100,           // timing bars
  RUN_TOGGLE_RESOLUTION = 0x2000,  // 1024 x 768 <-> 800 x 600
  RUN_TOGGLE_WINDOW = 0x4000,      // full screen <-> window
};

// Rows between the view's top and the game mouse's view position.
constexpr int32_t kViewMouseTopOffset = 42;

// The game mouse (map pixels) from the system cursor. In full screen the cursor's offset from the
// screen centre moves it and the cursor goes back to the centre, so the screen's edges never stop it.
// In a window it is where the cursor stands over the scrolled view, and the cursor stays where the
// player put it: absolute pointing (a tablet, a remote desktop) and the system pointer agree with it.
void read_game_mouse(RelaxedWord* mouse, const RelaxedWord* scroll);
// The pointer on the screen from the game mouse and the view's scroll, into the view's pointer
// words; in a battle also into `mouseX`/`mouseY`, where the battle's interface (the command bar's
// rows, the minimap, the dialogs over the battle) looks for it.
void set_view_pointer(const RelaxedWord* mouse, const RelaxedWord* scroll);

void render_frame();
// Points renderTarget at the pixels and draws the battle view under the world lock; writes a requested
// screenshot.
void render_view(int32_t pitch, int32_t width, int32_t height, uint8_t* pixels);
void present_frame();
// True when a Direct3D pass is open (the back buffer is unlocked); false when the caller draws in
// software into the locked back buffer.
bool begin_3d_pass();
// True when no pass is open any more; false when the pass could not be closed.
bool end_3d_pass();
int32_t set_viewport_rect(int32_t x, int32_t y, int32_t width, int32_t height);

// renderOptions back to 0 (tests).
void reset_frame_present();
