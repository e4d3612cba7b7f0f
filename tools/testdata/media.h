// Writers of small media files for tests: lossless AVI videos of solid frames (made with the
// video library's own encoders), JPEG pictures, WAV files of silence, and tones: sums of swept waves and filtered
// noise under an envelope, as samples or as a WAV file.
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

// A baseline JPEG of `pixels` (rows of `width` × `components` bytes, 1 grey or 3 RGB) at `quality`.
std::vector<uint8_t> jpeg_bytes(int width, int height, int components, const std::vector<uint8_t>& pixels, int quality);

// A WAV file of `samples` silent 16-bit mono samples at `rate`.
std::vector<uint8_t> wav_bytes(uint32_t rate, uint32_t samples);
bool write_wav(const std::string& path, uint32_t rate, uint32_t samples);

// One voice of a tone: a wave whose pitch sweeps from `startHz` to `endHz`, or noise through a
// one-pole low-pass at `startHz` (sweeping to `endHz`), shaped by a linear attack and an exponential
// decay, starting `delay` seconds into the tone.
struct ToneVoice {
  enum Wave : uint8_t { kSine, kTriangle, kSquare, kNoise };
  Wave wave = kSine;
  float startHz = 440, endHz = 440;
  float delay = 0, seconds = 0.25f;
  float attack = 0.005f;                  // seconds to full loudness
  float decay = 8;                        // loudness falls by e each 1/decay seconds after the attack
  float loudness = 0.5f;                  // 0..1 of full scale
  float vibratoHz = 0, vibratoDepth = 0;  // pitch wobble, as a fraction of the pitch
};

struct Tone {
  std::vector<ToneVoice> voices;
  uint32_t seed = 1;  // the noise's
};

// The tone's 16-bit mono samples at `rate`, as long as its longest voice; the sum is clipped.
std::vector<int16_t> tone_samples(const Tone& tone, uint32_t rate);
// A WAV file of 16-bit mono samples.
std::vector<uint8_t> wav_bytes(uint32_t rate, const std::vector<int16_t>& samples);
bool write_tone_wav(const std::string& path, const Tone& tone, uint32_t rate);

}  // namespace testdata
