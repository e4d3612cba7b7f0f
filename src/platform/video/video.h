// Video files on FFmpeg: the full-screen intros and the book, animation and explosion videos
// (".bik" names; any container and codec FFmpeg reads), and AVI streams frame by frame.
//
// Videos count frames from 1: after opening, the current frame is 1; BinkDoFrame decodes the
// current frame, BinkNextFrame moves to the next one (frame count + 1 after the last), BinkGoto
// jumps (numbers below 1 mean the first frame). BinkWait says whether the next frame is not yet
// due, on the injectable clock. A video's own sound plays through the sound library's device
// while it is played frame after frame; jumping silences it.
//
// AVI streams count frames from 0 and deliver packed bitmaps: a 40-byte header (size 40, width,
// height > 0, 1 plane, bits per pixel, no compression) followed by the rows from the bottom row up,
// each padded to a multiple of 4 bytes. 16-bit frames are 5-5-5, 24-bit blue-green-red, 32-bit
// blue-green-red-alpha.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sound/sound.h"

namespace plat {

struct Video;
using HVIDEO = Video*;

// Open flags.
enum : uint32_t {
  kVideoPreload = 0x2000,  // accepted; files are read as needed
  kVideoAlpha = 0x100000,  // keep the video's alpha plane for 4-4-4-4 copies
};

// Pixel formats of BinkCopyToBuffer.
enum : uint32_t {
  kVideoSurface555 = 5,
  kVideoSurface565 = 6,
  kVideoSurface4444 = 7,  // alpha from the video's alpha plane (with kVideoAlpha), else opaque
};

struct VideoSummary {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t frameCount = 0;
  uint32_t frameRate = 0;  // frames per second = frameRate / frameRateDiv
  uint32_t frameRateDiv = 1;
  uint32_t hasAlpha = 0;
  uint32_t hasSound = 0;
};

// The sound device that videos play their sound through (null: videos are silent).
void video_set_sound_driver(HDIGDRIVER driver);
// The copy format that matches a 16-bit surface with these colour masks.
uint32_t video_surface_type(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

// Opens a video by a game or host path; null when it cannot be read or has no picture.
HVIDEO BinkOpen(const char* fileName, uint32_t flags);
void BinkClose(HVIDEO v);
int BinkGetSummary(HVIDEO v, VideoSummary* summary);  // 1 or 0
uint32_t video_width(HVIDEO v);
uint32_t video_height(HVIDEO v);
uint32_t video_frame_count(HVIDEO v);
uint32_t video_current_frame(HVIDEO v);
void BinkGoto(HVIDEO v, uint32_t frame, uint32_t flags);
// Decodes the current frame. 1 on success; 0 past the end or when the file is damaged (the
// picture held so far then stays).
int BinkDoFrame(HVIDEO v);
void BinkNextFrame(HVIDEO v);
// 1 while the current frame is not yet due (measured from the first frame shown), else 0.
int BinkWait(HVIDEO v);
// Copies the decoded frame into `dest` at (x, y); the destination holds `height` rows `pitch`
// bytes apart, and the picture is cut at its right and bottom edges. 1 on success, 0 when no frame was decoded.
int BinkCopyToBuffer(HVIDEO v, void* dest, int pitch, uint32_t height, uint32_t x, uint32_t y, uint32_t type);

// AVI streams (the first video stream of a file).
struct AviStream;
struct AviFrameDecoder;
using PAVISTREAM = AviStream*;
using PGETFRAME = AviFrameDecoder*;
struct AviStreamInfo {
  uint32_t scale = 1;  // frames per second = rate / scale
  uint32_t rate = 0;
  uint32_t length = 0;  // frames
  uint32_t width = 0;
  uint32_t height = 0;
};

void AVIFileInit();
void AVIFileExit();
// 1 on success (the stream in *stream), 0 on failure.
int AVIStreamOpenFromFileA(PAVISTREAM* stream, const char* fileName);
int AVIStreamInfoA(PAVISTREAM stream, AviStreamInfo* info);
// bitCount 16, 24 or 32; 0 picks 32 for videos with alpha, else 24. Null on failure.
PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, int bitCount);
// The packed bitmap of frame n (0-based), valid until the next call or the close; null when the
// frame cannot be decoded.
const uint8_t* AVIStreamGetFrame(PGETFRAME decoder, uint32_t frame);
void AVIStreamGetFrameClose(PGETFRAME decoder);
void AVIStreamRelease(PAVISTREAM stream);

}  // namespace plat
