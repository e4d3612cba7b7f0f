// Writers of the sound archive ("snd.dat"/"snd.key"): samples encoded as mono IMA ADPCM in blocks
// (the layout platform/sound/adpcm.h decodes), each stored as an entry of an 18-byte head (the tag
// "SND" padded to ten bytes, the playback rate and the block size as little-endian 32-bit words)
// followed by the data; its key's offset points at the head and its length counts head and data.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "testdata/testdata.h"

namespace testdata {

constexpr uint32_t kSoundEntryHead = 18;
constexpr uint32_t kSoundArchiveStart = 32;  // zero bytes in front of the first entry

// The samples in blocks of `blockSize` bytes (at least 5): each block starts with its first sample
// and the step index, then two samples a byte, low nibble first. The encoder follows the decoder's
// own prediction, so its error does not build up.
std::vector<uint8_t> ima_adpcm_encode(const std::vector<int16_t>& samples, uint32_t blockSize);

// One archive entry: head and data.
std::vector<uint8_t> sound_entry(uint32_t rate, uint32_t blockSize, const std::vector<uint8_t>& adpcm);

// The archive of the samples by entry index (indices without a sample get the key offset -1), all
// at one rate and block size.
ArchiveImage build_sound_archive(const std::map<int, std::vector<int16_t>>& samples, uint32_t rate, uint32_t blockSize);

}  // namespace testdata
