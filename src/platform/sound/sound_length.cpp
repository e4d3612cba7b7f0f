// Lengths of sound files without decoding them (used by the silent mixer): MPEG audio by its
// frame headers, WAV by its format and data chunks.
#include <cstring>

#include "platform/sound/mixer.h"
#include "platform/sys/byte_order.h"

namespace plat::snd {
namespace {

// Finds a sound file's frame count and sample rate from its bytes in memory. sound_file_length
// tries wav_length first, which walks the RIFF chunks and divides the data size by the byte rate.
// When that returns false, mp3_length steps from one MPEG frame to the next, with mpeg_frame
// reading the headers, and sums their samples. Both write their results only on success.
bool wav_length(const uint8_t* d, size_t size, uint64_t* frames, int* rate) {
  if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return false;
  uint32_t sampleRate = 0, byteRate = 0;
  for (size_t pos = 12; pos + 8 <= size;) {
    const uint32_t len = read_le32(d + pos + 4);
    const uint8_t* body = d + pos + 8;
    const size_t avail = size - pos - 8;
    if (std::memcmp(d + pos, "fmt ", 4) == 0 && avail >= 16 && len >= 16) {
      sampleRate = read_le32(body + 4);
      byteRate = read_le32(body + 8);
    } else if (std::memcmp(d + pos, "data", 4) == 0) {
      // The format chunk has to come before the data; this also keeps byteRate from being a zero
      // divisor below.
      if (sampleRate == 0 || byteRate == 0) return false;
      // A length beyond the end of the file counts only the bytes present. 352800 bytes at 176400
      // bytes per second and 44100 Hz give 88200 frames.
      const uint64_t bytes = len < avail ? len : avail;
      *frames = bytes * sampleRate / byteRate;
      *rate = static_cast<int>(sampleRate);
      return true;
    }
    if (len > avail) return false;
    // Chunks are padded to an even size: a length of 5 moves pos by 8 + 5 + 1 = 14.
    pos += 8 + len + (len & 1);
  }
  return false;
}

// One MPEG audio frame header: its length in bytes, samples and sample rate; 0 when invalid.
size_t mpeg_frame(const uint8_t* h, int* samples, int* rate) {
  static const int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  static const int kBitrateV1[3][15] = {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
  static const int kBitrateV2[3][15] = {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return 0;
  const int version = (h[1] >> 3) & 3;    // 0: 2.5, 2: 2, 3: 1
  const int layerBits = (h[1] >> 1) & 3;  // 1: III, 2: II, 3: I
  const int bitrateIdx = h[2] >> 4;
  const int rateIdx = (h[2] >> 2) & 3;
  const int padding = (h[2] >> 1) & 1;
  // Keeps the lookups below inside the tables and sr above zero, since it is a divisor.
  if (version == 1 || layerBits == 0 || bitrateIdx == 0 || bitrateIdx == 15 || rateIdx == 3) return 0;
  const int layer = 4 - layerBits;  // 1..3
  const int sr = kRates[version][rateIdx];
  const int kbps = (version == 3 ? kBitrateV1 : kBitrateV2)[layer - 1][bitrateIdx];
  *rate = sr;
  if (layer == 1) {
    *samples = 384;
    return static_cast<size_t>((12 * kbps * 1000 / sr + padding) * 4);
  }
  if (layer == 3 && version != 3) {
    *samples = 576;
    return static_cast<size_t>(72 * kbps * 1000 / sr + padding);
  }
  *samples = 1152;
  // Version 1, layer III at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 = 417 bytes, 418 with
  // padding.
  return static_cast<size_t>(144 * kbps * 1000 / sr + padding);
}

bool mp3_length(const uint8_t* d, size_t size, uint64_t* frames, int* rate) {
  size_t pos = 0;
  if (size >= 10 && std::memcmp(d, "ID3", 3) == 0) {
    // The tag size holds 7 bits per byte: 0, 0, 2, 1 means 257, so pos becomes 267, or 277 with a
    // footer.
    const size_t tag =
        (static_cast<size_t>(d[6] & 0x7F) << 21) | ((d[7] & 0x7F) << 14) | ((d[8] & 0x7F) << 7) | (d[9] & 0x7F);
    pos = 10 + tag + ((d[5] & 0x10) ? 10 : 0);
  }
  uint64_t total = 0;
  int firstRate = 0;
  while (pos + 4 <= size) {
    int samples = 0, sr = 0;
    const size_t len = mpeg_frame(d + pos, &samples, &sr);
    // The first frame accepted fixes the rate; a later header with another rate is skipped as a
    // chance match.
    if (len < 4 || (firstRate && sr != firstRate)) {
      ++pos;  // not a frame here: look for the next sync word
      continue;
    }
    firstRate = sr;
    total += static_cast<uint64_t>(samples);
    pos += len;
  }
  if (!firstRate) return false;
  *frames = total;
  *rate = firstRate;
  return true;
}

}  // namespace

bool sound_file_length(const uint8_t* data, size_t size, uint64_t* frames, int* rate) {
  if (!data || size < 4) return false;
  return wav_length(data, size, frames, rate) || mp3_length(data, size, frames, rate);
}

}  // namespace plat::snd
