/*
 * Turns blocks of 4-bit codes into 16-bit samples; each block restarts from its own head, so no
 * decoder state crosses blocks.
 */
#include "platform/sound/adpcm.h"

#include <algorithm>

namespace plat {
namespace {

struct Channel {
  int predictor;
  int index;

  int16_t Decode(unsigned code) {
    const int step = kImaStepTable[index];
    // At index 0 the step is 7, so code 7 adds 0 + 7 + 3 + 1 = 11 and moves the index to 8.
    int diff = step >> 3;
    if (code & 4) diff += step;
    if (code & 2) diff += step >> 1;
    if (code & 1) diff += step >> 2;
    predictor += (code & 8) ? -diff : diff;
    predictor = std::clamp(predictor, -32768, 32767);
    index = std::clamp(index + kImaIndexTable[code & 15], 0, 88);
    return static_cast<int16_t>(predictor);
  }
};

}  // namespace

size_t ima_adpcm_decode(const uint8_t* data, size_t size, uint32_t blockSize, std::vector<int16_t>& out) {
  if (!data || blockSize < 5) return 0;
  const size_t before = out.size();
  // A tail of fewer than 4 bytes has no whole head and is skipped.
  for (size_t pos = 0; pos + 4 <= size; pos += blockSize) {
    const size_t len = std::min<size_t>(blockSize, size - pos);
    const uint8_t* b = data + pos;
    // A larger index would read past the step table.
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
