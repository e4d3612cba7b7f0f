// Full-screen video playback: one blocking call decodes a video frame by frame into the display's
// off-screen surface and stretches each frame onto the screen band (0, 64) - (1024, 704); Esc
// aborts it, and the music pauses while it runs.
#pragma once

#include "platform/ddraw/ddraw.h"

// The display surfaces a video is drawn on, filled by the display object for its mode.
struct VideoDisplay {
  plat::dd::Surface* front = nullptr;  // its pixel format picks the frame copy format
  plat::dd::Surface* backBuffer = nullptr;
  plat::dd::Surface* offscreen = nullptr;  // system-memory surface of the screen's format
};
extern VideoDisplay videoDisplay;

// The screen band every video is stretched onto, whatever the display mode.
constexpr plat::dd::Rect VIDEO_TARGET{0, 64, 1024, 704};

// Plays the video to its end. 1 when it ran to its end or could not be found or opened; 0 when
// the user aborted it with Esc (returned only once Esc is released).
int play_video(const char* name);
