// The frame end: everything a battle frame draws after its effect slots (draw_frame_end,
// frame_passes.h), in this order: the cursor when the mouse moved; the two passes over topList
// (top_list.cpp); the covered figures as silhouettes; the move preview of the selected troops;
// lens flares, rain and snow, the storm shade with its thunder, the light-map overlay, the facing
// arrow and the hover text in one 3D pass (weather_pass.cpp); the goal icons; the message ticker;
// the cursor again; then either the system-memory frame path or the order preview with the
// interface (interface_pass.cpp); and the debug step. render_frame holds the back buffer around
// the whole view and releases it itself, so the frame end takes no lock of its own except on the
// system-memory path. The frame's sounds and the frame count follow in battle_frame.cpp.
#pragma once

#include <cstdint>

// The two walks over topList: shadows, health bars and ring markers; then figures with their
// outlines and markers, corpse pictures and the high effect slots (kinds 14, 26, 32).
void draw_top_list_shadows();
void draw_top_list_figures();
// The covered-figure records of flatSpriteQueue, each figure as a flat silhouette in its troop's
// interface colour.
void draw_covered_figures();
// The move or run preview of the selected troop, or of each troop of a selection.
void draw_move_preview();
// Steps from the lens flares to the hover text; leaves the 3D pass open.
void draw_weather_and_light();
// The time goals' icons from the right, 80 pixels apart.
void draw_goal_icons();
// The x of the first goal icon: 224 pixels left of the screen's right edge (800 at 1024 wide).
int32_t first_goal_icon_x(int32_t screenWidth);
// The tool tip, command bar, minimap and cursor on the ordinary path.
void draw_interface();
// The system-memory frame brought into the back buffer with its glow strips and the interface;
// nothing when the back buffer cannot be locked (renderOptions RO_FRAME_BUFFER then stays set).
// Gives the pitch of the lock, or the render target's when none was taken.
int32_t draw_memory_frame();
// The debug overlay and, in the frame where the chosen explosion frame changes, its quad.
void draw_debug_step(int32_t pitch);

// renderOptions bit 10: the debug step runs without the overlay's text.
constexpr uint32_t RO_DEBUG_STEP = 0x400;
// renderOptions bit 16 (RO_OPTION_BIT2) shows the health bars.

// The explosion frame the debug step shows (chosen while debugging) and the one it showed last
// (-1: none yet).
extern int32_t debugExplosionFrame;
extern int32_t shownExplosionFrame;
void reset_frame_end();
