// The tone writer and the sound archive writer: tones are as long and as loud as asked, the ADPCM
// encoder's samples come back through the game's decoder, and entries lie where their keys say.
#include "testdata/sound_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/sound/adpcm.h"
#include "testdata/media.h"

namespace {

using testdata::Tone;
using testdata::ToneVoice;

// Encoder and decoder must get the same block size, as the stream itself does not carry it.
std::vector<int16_t> decoded(const std::vector<int16_t>& pcm, uint32_t block) {
  const std::vector<uint8_t> adpcm = testdata::ima_adpcm_encode(pcm, block);
  std::vector<int16_t> out;
  plat::ima_adpcm_decode(adpcm.data(), adpcm.size(), block, out);
  return out;
}

// Root-mean-square of the difference over the source's length, against full scale.
double error_against(const std::vector<int16_t>& source, const std::vector<int16_t>& back) {
  double sum = 0;
  // Only the source's length is compared, so a padding sample in `back` is ignored; `back` must
  // not be shorter, which the encoder test asserts before it calls this.
  for (size_t i = 0; i < source.size(); ++i) sum += std::pow((source[i] - back[i]) / 32768.0, 2);
  return source.empty() ? 0 : std::sqrt(sum / static_cast<double>(source.size()));
}

// The difference from silence is the signal itself, so this gives its root-mean-square on the same
// scale as the error.
double loudness(const std::vector<int16_t>& s) { return error_against(s, std::vector<int16_t>(s.size(), 0)); }

int peak(const std::vector<int16_t>& s) {
  int p = 0;
  // Taken as int, since -32768 has the magnitude 32768, which does not fit an int16_t.
  for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
  return p;
}

TEST(ToneSamples, LastAsLongAsTheLongestVoiceAndReachTheAskedLoudness) {
  Tone t;
  t.voices.push_back({ToneVoice::kSine, 440, 440, 0, 0.5f, 0.001f, 0, 0.5f});
  t.voices.push_back({ToneVoice::kNoise, 2000, 500, 0.25f, 0.5f, 0.001f, 0, 0.25f});
  const std::vector<int16_t> s = testdata::tone_samples(t, 22050);
  // 0.75 s at 22050 Hz is 16537.5 samples, so the expected length is rounded up.
  EXPECT_EQ(s.size(), 16538u);  // (0.25 + 0.5) s
  // The sine's 0.5 of full scale is about 16384, and with the noise's 0.25 the sum stays near
  // 24576, below the clipping limit.
  EXPECT_GT(peak(s), 16000);
  EXPECT_LT(peak(s), 32767) << "the two voices should not clip";
  // The voices fade out at their ends, so nothing clicks.
  EXPECT_LT(std::abs(s.back()), 400);
  EXPECT_EQ(testdata::tone_samples(t, 22050), s) << "the noise is seeded";
}

TEST(ToneSamples, ASweepEndsAtItsLastPitch) {
  Tone t;
  t.voices.push_back({ToneVoice::kSine, 200, 800, 0, 1.0f, 0.001f, 0, 0.5f});
  const std::vector<int16_t> s = testdata::tone_samples(t, 22050);
  // Zero crossings in the first and the last tenth of a second: about 2 × 20 and 2 × 80.
  auto crossings = [&s](size_t from) {
    int n = 0;
    for (size_t i = from + 1; i < from + 2205; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  };
  EXPECT_NEAR(crossings(0), 2 * 21, 6);
  EXPECT_NEAR(crossings(s.size() - 2206), 2 * 76, 8);
}

TEST(ToneWav, HoldsTheSamplesBehindAPcmHead) {
  const std::vector<int16_t> pcm = {0, 1000, -1000, 32767};
  const std::vector<uint8_t> wav = testdata::wav_bytes(22050, pcm);
  ASSERT_EQ(wav.size(), 44u + 8u);
  uint32_t dataBytes;
  // The data size sits at byte 40, the last word of the 44-byte head; four samples of two bytes
  // make 8.
  std::memcpy(&dataBytes, &wav[40], 4);
  EXPECT_EQ(dataBytes, 8u);
  EXPECT_EQ(std::memcmp(&wav[44], pcm.data(), 8), 0);
}

TEST(ImaAdpcmEncoder, SignalsComeBackThroughTheGamesDecoderWithLittleNoise) {
  // Error against the signal's own loudness: a wrong nibble order, a drifting predictor or a lost
  // block head gives noise as loud as the signal.
  struct Case {
    const char* name;
    Tone tone;
    double maxRelativeError;
  };
  const Case cases[] = {
      {"a soft sine", Tone{{{ToneVoice::kSine, 440, 440, 0, 0.3f, 0.001f, 0, 0.1f}}}, 0.05},
      {"a loud sweep", Tone{{{ToneVoice::kSine, 100, 2000, 0, 0.3f, 0.001f, 0, 0.9f}}}, 0.1},
      {"a voice", Tone{{{ToneVoice::kTriangle, 180, 240, 0, 0.3f, 0.02f, 2, 0.6f, 6, 0.03f}}}, 0.1},
      {"low noise", Tone{{{ToneVoice::kNoise, 1000, 1000, 0, 0.3f, 0.001f, 0, 0.6f}}}, 0.2},
  };
  for (const Case& c : cases) {
    // A block's 4-byte head holds its first sample and a further byte holds two codes, so these
    // sizes give 3, 65 and 1017 samples a block. The smallest one tests the heads, the largest any
    // drift between them.
    for (uint32_t block : {5u, 36u, 512u}) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
      const std::vector<int16_t> pcm = testdata::tone_samples(c.tone, 22050);
      const std::vector<int16_t> back = decoded(pcm, block);
      ASSERT_GE(back.size(), pcm.size());
      EXPECT_LE(back.size(), pcm.size() + 1) << "an odd tail is padded by one sample at most";
      // The limit scales with the signal: a sine at 0.1 has a loudness of about 0.07, so 0.05
      // allows an error of roughly 0.0035.
      EXPECT_LT(error_against(pcm, back), c.maxRelativeError * loudness(pcm));
    }
  }
  // All 1000 samples fit one block: one in the head and 999 codes, padded to 1000, which gives the
  // 1001 expected.
  const std::vector<int16_t> silence(1000, 0);
  EXPECT_EQ(decoded(silence, 512), std::vector<int16_t>(1001, 0)) << "silence stays silent";
}

TEST(ImaAdpcmEncoder, StartsEachBlockOnItsSampleAndEndsOnShortInputs) {
  // Jumps across the full range are too steep for the codes to follow, so only the sample stored
  // in the block head is required to come back exactly. The lengths 0 to 5 include an empty input
  // and a head without codes.
  const std::vector<int16_t> pcm = {-32768, 32767, -32768, 32767, 12345};
  for (size_t n = 0; n <= pcm.size(); ++n) {
    SCOPED_TRACE(n);
    const std::vector<int16_t> part(pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(n));
    const std::vector<int16_t> back = decoded(part, 6);  // five samples a block
    ASSERT_GE(back.size(), n);
    for (size_t at = 0; at < n; at += 5) EXPECT_EQ(back[at], part[at]) << "block start " << at;
  }
  EXPECT_TRUE(testdata::ima_adpcm_encode(pcm, 4).empty()) << "a block needs room for a code";
}

TEST(SoundArchive, KeysPointAtEntryHeadsAndCountTheHeads) {
  const std::map<int, std::vector<int16_t>> samples = {{2, std::vector<int16_t>(100, 500)},
                                                       {5, std::vector<int16_t>(3, -7)}};
  const testdata::ArchiveImage a = testdata::build_sound_archive(samples, 22050, 512);
  // The highest index is 5, so there are six keys, and the gaps are marked with offset -1.
  ASSERT_EQ(a.keys.size(), 6u);
  for (int absent : {0, 1, 3, 4}) EXPECT_EQ(a.keys[static_cast<size_t>(absent)].offset, -1) << absent;
  for (int index : {2, 5}) {
    SCOPED_TRACE(index);
    const testdata::RawKey k = a.keys[static_cast<size_t>(index)];
    ASSERT_GE(k.offset, static_cast<int32_t>(testdata::kSoundArchiveStart));
    ASSERT_LE(static_cast<size_t>(k.offset + k.length), a.data.size());
    const uint8_t* e = a.data.data() + k.offset;
    EXPECT_EQ(std::memcmp(e, "SND      ", 10), 0);
    // Copied out because the fields at +10 and +14 are not aligned for a direct 32-bit read.
    uint32_t rate, block;
    std::memcpy(&rate, e + 10, 4);
    std::memcpy(&block, e + 14, 4);
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(block, 512u);
    std::vector<int16_t> back;
    // The key's length includes the entry head, which has to come off before decoding.
    plat::ima_adpcm_decode(e + testdata::kSoundEntryHead, static_cast<size_t>(k.length) - testdata::kSoundEntryHead,
                           block, back);
    const std::vector<int16_t>& source = samples.at(index);
    ASSERT_GE(back.size(), source.size());
    EXPECT_EQ(back[0], source[0]);
    // The first sample comes straight from the block head and is exact, the last one went through
    // lossy codes. It is found by the source's length because 100 samples come back as 101.
    EXPECT_NEAR(back[source.size() - 1], source.back(), 40);
  }
}

}  // namespace
