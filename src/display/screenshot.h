// Screenshots and movie frames: the frame is written as an uncompressed 16-bit TGA file (5-5-5,
// rows bottom-up) under "c:\movie" or, while movie capture runs, under "c:\movie<number>".
#pragma once

#include <cstdint>

// The movie folder's number and the next frame's number in it.
extern int32_t movieNumber;
extern int32_t movieFrame;

constexpr int32_t kTgaHeaderBytes = 18;
constexpr int32_t kTgaMaxWidth = 4096;  // from this width on nothing is written
constexpr int32_t kMaxScreenshots = 100;

// The start-up's choice: the first N from 0 to 99 whose folder "c:\movie%d" does not exist (99 when
// all exist); the frame counter starts at 0.
void choose_movie_number();

// Writes `height` rows of `width` 16-bit pixels (rows `pitch` bytes apart) as a TGA file, converting
// 5-6-5 pixels to 5-5-5 when pixelFormat565 is set. False, with nothing written, for a width of 4096
// or more or a file that cannot be created.
bool write_tga16(const char* path, const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch);

// Writes the frame (screenWidth x screenHeight) as the next movie frame while movie capture is on,
// else as the first free "c:\movie\test%4.4d.tga" (number 99 again when all 100 exist).
void capture_frame(const uint8_t* pixels, int32_t pitch);

// Captures the frame when a screenshot is asked for (uiFlags UF_SCREENSHOT); the request ends with it
// unless movie capture runs.
void capture_requested_frame(const uint8_t* pixels, int32_t pitch);
// The same for the display device's front surface, for the screens drawn outside the battle frame.
void capture_requested_front();

// Movie number and frame counter back to 0 (tests).
void reset_screenshot();
