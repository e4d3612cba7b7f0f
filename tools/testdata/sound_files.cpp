#include "testdata/sound_files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/sound/adpcm.h"

namespace testdata {
namespace {

struct Encoder {
  int predictor = 0;
  int index = 0;

  // The code whose decoded step comes nearest the sample; the state moves as the decoder's does.
  unsigned Encode(int sample) {
    const int step = plat::kImaStepTable[index];
    int delta = sample - predictor;
    unsigned code = 0;
    if (delta < 0) {
      code = 8;
      delta = -delta;
    }
    int diff = step >> 3;
    if (delta >= step) {
      code |= 4;
      delta -= step;
      diff += step;
    }
    if (delta >= step >> 1) {
      code |= 2;
      delta -= step >> 1;
      diff += step >> 1;
    }
    if (delta >= step >> 2) {
      code |= 1;
      diff += step >> 2;
    }
    predictor = std::clamp(predictor + ((code & 8) ? -diff : diff), -32768, 32767);
    index = std::clamp(index + plat::kImaIndexTable[code], 0, 88);
    return code;
  }
};

// The step index whose step is nearest the first difference of a block, so a loud start does not
// have to climb from the smallest step.
int starting_index(const int16_t* s, size_t count) {
  const int first = count > 1 ? std::abs(s[1] - s[0]) : 0;
  int index = 0;
  while (index < 88 && plat::kImaStepTable[index] < first) ++index;
  return index;
}

void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<uint8_t> ima_adpcm_encode(const std::vector<int16_t>& samples, uint32_t blockSize) {
  std::vector<uint8_t> out;
  if (blockSize < 5) return out;
  const size_t perBlock = 2 * (blockSize - 4) + 1;
  for (size_t at = 0; at < samples.size(); at += perBlock) {
    const size_t count = std::min(perBlock, samples.size() - at);
    const int16_t* s = samples.data() + at;
    Encoder e{s[0], starting_index(s, count)};
    const uint16_t first = static_cast<uint16_t>(s[0]);
    out.insert(out.end(),
               {static_cast<uint8_t>(first), static_cast<uint8_t>(first >> 8), static_cast<uint8_t>(e.index), 0});
    // Samples after the first, two to a byte; an odd last one is paired with a repeat of itself.
    for (size_t i = 1; i < count; i += 2) {
      const unsigned low = e.Encode(s[i]);
      const unsigned high = e.Encode(i + 1 < count ? s[i + 1] : s[i]);
      out.push_back(static_cast<uint8_t>(low | high << 4));
    }
  }
  return out;
}

std::vector<uint8_t> sound_entry(uint32_t rate, uint32_t blockSize, const std::vector<uint8_t>& adpcm) {
  std::vector<uint8_t> out = entry_head("SND");
  out.resize(kSoundEntryHead);
  put32(out, 10, rate);
  put32(out, 14, blockSize);
  out.insert(out.end(), adpcm.begin(), adpcm.end());
  return out;
}

ArchiveImage build_sound_archive(const std::map<int, std::vector<int16_t>>& samples, uint32_t rate,
                                 uint32_t blockSize) {
  std::vector<ArchiveEntry> entries;
  if (!samples.empty() && samples.rbegin()->first >= 0)
    entries.resize(static_cast<size_t>(samples.rbegin()->first) + 1, ArchiveEntry{"", {}, false});
  for (const auto& [index, pcm] : samples) {
    if (index < 0) continue;
    entries[static_cast<size_t>(index)] = {"", sound_entry(rate, blockSize, ima_adpcm_encode(pcm, blockSize)), true};
  }
  // Head-less: the entry's own 18 bytes are its head, and the key's length counts them.
  return build_archive(entries, false, kSoundArchiveStart);
}

}  // namespace testdata
