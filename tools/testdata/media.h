// Writers of small media files for tests: lossless AVI videos of solid frames (made with the
// video library's own encoders) and WAV files of silence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testdata {

struct Rgba {
  uint8_t r, g, b, a;
};

struct TestVideo {
  int width = 64;
  int height = 48;
  std::vector<Rgba> frames;  // one colour per frame, 10 frames a second
  int colouredRows = -1;     // rows from the top in the frame's colour (-1: all); the rest opaque black
  bool alpha = false;        // keep the colours' alpha (else the video has none)
  int soundSamples = 0;      // mono 16-bit silence at 22050 Hz (0: no sound track)
};

// Writes the video as a lossless AVI; false when it cannot be encoded or written.
bool write_test_video(const std::string& path, const TestVideo& video);

// A WAV file of `samples` silent 16-bit mono samples at `rate`.
std::vector<uint8_t> wav_bytes(uint32_t rate, uint32_t samples);
bool write_wav(const std::string& path, uint32_t rate, uint32_t samples);

}  // namespace testdata
