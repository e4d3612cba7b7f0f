#include "platform/sound/adpcm.h"

#include <algorithm>

namespace plat {
namespace {

constexpr int16_t kStepTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr int8_t kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct Channel {
  int predictor;
  int index;

  int16_t Decode(unsigned code) {
    const int step = kStepTable[index];
    int diff = step >> 3;
    if (code & 4) diff += step;
    if (code & 2) diff += step >> 1;
    if (code & 1) diff += step >> 2;
    predictor += (code & 8) ? -diff : diff;
    predictor = std::clamp(predictor, -32768, 32767);
    index = std::clamp(index + kIndexTable[code & 15], 0, 88);
    return static_cast<int16_t>(predictor);
  }
};

}  // namespace

size_t ima_adpcm_decode(const uint8_t* data, size_t size, uint32_t blockSize, std::vector<int16_t>& out) {
  if (!data || blockSize < 5) return 0;
  const size_t before = out.size();
  for (size_t pos = 0; pos + 4 <= size; pos += blockSize) {
    const size_t len = std::min<size_t>(blockSize, size - pos);
    const uint8_t* b = data + pos;
    Channel ch{static_cast<int16_t>(b[0] | (b[1] << 8)), std::min<int>(b[2], 88)};
    out.push_back(static_cast<int16_t>(ch.predictor));
    for (size_t i = 4; i < len; ++i) {
      out.push_back(ch.Decode(b[i] & 0x0F));
      out.push_back(ch.Decode(b[i] >> 4));
    }
  }
  return out.size() - before;
}

}  // namespace plat
