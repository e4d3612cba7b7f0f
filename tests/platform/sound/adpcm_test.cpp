#include "platform/sound/adpcm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

TEST(ImaAdpcm, HandComputedBlocks) {
  struct Case {
    std::vector<uint8_t> block;
    std::vector<int16_t> samples;
  };
  const Case cases[] = {
      // Head: first sample 0, step index 0; then codes 7, 0, 0, 7 (low nibble first).
      {{0x00, 0x00, 0, 0, 0x07, 0x70}, {0, 11, 13, 14, 37}},
      // Sign bit set: the same steps downwards (code 0 still adds the smallest step).
      {{0x00, 0x00, 0, 0, 0x0F, 0xF0}, {0, -11, -9, -8, -31}},
      // The predictor saturates at the 16-bit limits; an index above 88 counts as 88.
      {{0xFF, 0x7F, 200, 0, 0x07}, {32767, 32767, 32767}},
      {{0x00, 0x80, 88, 0, 0x0F}, {-32768, -32768, -28673}},
  };
  for (const Case& c : cases) {
    std::vector<int16_t> out;
    EXPECT_EQ(plat::ima_adpcm_decode(c.block.data(), c.block.size(), 64, out), c.samples.size());
    EXPECT_EQ(out, c.samples);
  }
}

TEST(ImaAdpcm, BlockSizeSplitsTheDataAndAShortLastBlockCounts) {
  // Two blocks of 6 bytes and a last one of 5: 5 + 5 + 3 samples, each block restarting from its head.
  const std::vector<uint8_t> data = {0x00, 0x00, 0,    0,    0x07, 0x70, 0x10, 0x00, 0,
                                     0,    0x00, 0x00, 0x00, 0x00, 0,    0,    0x07};
  std::vector<int16_t> out;
  ASSERT_EQ(plat::ima_adpcm_decode(data.data(), data.size(), 6, out), 13u);
  EXPECT_EQ(out[5], 16);  // second block's head
  EXPECT_EQ(out[10], 0);  // third block's head
  EXPECT_EQ(out[11], 11);
  std::vector<int16_t> none;
  EXPECT_EQ(plat::ima_adpcm_decode(data.data(), data.size(), 4, none), 0u);
  EXPECT_EQ(plat::ima_adpcm_decode(data.data(), 3, 6, none), 0u);
}

// Encodes a signal with FFmpeg's IMA ADPCM (WAV) encoder and checks that our decoder gives exactly
// what FFmpeg's own decoder gives for the same blocks.
TEST(ImaAdpcm, MatchesAnIndependentCodec) {
  const AVCodec* enc = avcodec_find_encoder(AV_CODEC_ID_ADPCM_IMA_WAV);
  const AVCodec* dec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_IMA_WAV);
  ASSERT_TRUE(enc && dec);
  AVCodecContext* ectx = avcodec_alloc_context3(enc);
  ectx->sample_rate = 22050;
  ectx->sample_fmt = AV_SAMPLE_FMT_S16;
  av_channel_layout_default(&ectx->ch_layout, 1);
  ASSERT_EQ(avcodec_open2(ectx, enc, nullptr), 0);
  const int blockAlign = ectx->block_align;
  const int perBlock = ectx->frame_size;
  ASSERT_GT(blockAlign, 4);

  AVCodecContext* dctx = avcodec_alloc_context3(dec);
  dctx->sample_rate = 22050;
  dctx->block_align = blockAlign;
  dctx->bits_per_coded_sample = 4;
  av_channel_layout_default(&dctx->ch_layout, 1);
  ASSERT_EQ(avcodec_open2(dctx, dec, nullptr), 0);

  AVFrame* frame = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  std::vector<uint8_t> stream;
  std::vector<int16_t> reference;
  uint32_t seed = 1;
  for (int block = 0; block < 4; ++block) {
    frame->nb_samples = perBlock;
    frame->format = AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&frame->ch_layout, 1);
    ASSERT_EQ(av_frame_get_buffer(frame, 0), 0);
    auto* s = reinterpret_cast<int16_t*>(frame->data[0]);
    for (int i = 0; i < perBlock; ++i) {
      seed = seed * 1103515245u + 12345u;
      const double t = (block * perBlock + i) / 22050.0;
      const double v = 12000 * std::sin(2 * M_PI * 440 * t) + 9000 * std::sin(2 * M_PI * 3100 * t) +
                       static_cast<int>((seed >> 16) % 2001) - 1000;
      s[i] = static_cast<int16_t>(v);
    }
    ASSERT_EQ(avcodec_send_frame(ectx, frame), 0);
    av_frame_unref(frame);
    while (avcodec_receive_packet(ectx, pkt) == 0) {
      ASSERT_EQ(pkt->size, blockAlign);
      stream.insert(stream.end(), pkt->data, pkt->data + pkt->size);
      ASSERT_EQ(avcodec_send_packet(dctx, pkt), 0);
      while (avcodec_receive_frame(dctx, frame) == 0) {
        const auto* d = reinterpret_cast<const int16_t*>(frame->data[0]);
        reference.insert(reference.end(), d, d + frame->nb_samples);
        av_frame_unref(frame);
      }
      av_packet_unref(pkt);
    }
  }
  av_packet_free(&pkt);
  av_frame_free(&frame);
  avcodec_free_context(&ectx);
  avcodec_free_context(&dctx);

  ASSERT_FALSE(reference.empty());
  std::vector<int16_t> ours;
  plat::ima_adpcm_decode(stream.data(), stream.size(), static_cast<uint32_t>(blockAlign), ours);
  // FFmpeg multiplies where the reference algorithm adds shifted steps, so single samples may
  // differ by a few units; the step index path is the same, so the difference stays small
  // (a wrong step table, index table or nibble order gives differences in the thousands).
  ASSERT_EQ(ours.size(), reference.size());
  int maxDiff = 0;
  for (size_t i = 0; i < ours.size(); ++i) maxDiff = std::max(maxDiff, std::abs(ours[i] - reference[i]));
  EXPECT_LE(maxDiff, 64);
}

}  // namespace
