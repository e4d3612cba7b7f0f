// AVI streams frame by frame, delivered as packed bottom-up bitmaps.
#include <cstring>
#include <vector>

#include "platform/sys/paths.h"
#include "platform/video/decoder.h"
#include "platform/video/video.h"

namespace plat {

struct AviStream {
  vid::FrameDecoder decoder;
};

// Borrows the stream, which must outlive its last AVIStreamGetFrame. Several of these may share
// one stream, since each fetch seeks first and fills its own bitmap.
struct AviFrameDecoder {
  AviStream* stream = nullptr;
  int bits = 24;
  std::vector<uint8_t> bitmap;  // header + rows
};

namespace {

constexpr size_t kHeaderSize = 40;

void put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
void put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// Rounds a row up to a multiple of 4 bytes: 5 pixels at 24 bits take 15, and (15 + 3) & ~3 gives
// 16.
size_t row_bytes(uint32_t width, int bits) {
  return (static_cast<size_t>(width) * static_cast<size_t>(bits / 8) + 3) & ~static_cast<size_t>(3);
}

}  // namespace

void AVIFileInit() {}
void AVIFileExit() {}

int AVIStreamOpenFromFileA(PAVISTREAM* stream, const char* fileName) {
  if (!stream) return 0;
  *stream = nullptr;
  if (!fileName || !*fileName) return 0;
  auto* s = new AviStream;
  // The decoder needs a host path, so the name is mapped first; on failure the caller's pointer
  // stays null.
  if (!s->decoder.Open(host_path(fileName).string())) {
    delete s;
    return 0;
  }
  *stream = s;
  return 1;
}

int AVIStreamInfoA(PAVISTREAM stream, AviStreamInfo* info) {
  if (!stream || !info) return 0;
  info->scale = stream->decoder.rate_div();
  info->rate = stream->decoder.rate();
  info->length = stream->decoder.frame_count();
  info->width = stream->decoder.width();
  info->height = stream->decoder.height();
  return 1;
}

PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, int bitCount) {
  if (!stream) return nullptr;
  if (bitCount == 0) bitCount = stream->decoder.has_alpha() ? 32 : 24;
  if (bitCount != 16 && bitCount != 24 && bitCount != 32) return nullptr;
  auto* d = new AviFrameDecoder;
  d->stream = stream;
  d->bits = bitCount;
  const uint32_t w = stream->decoder.width();
  const uint32_t h = stream->decoder.height();
  // The zero fill also sets the header fields not written below, such as compression, and the row
  // padding, which AVIStreamGetFrame never touches.
  d->bitmap.assign(kHeaderSize + row_bytes(w, bitCount) * h, 0);
  uint8_t* hd = d->bitmap.data();
  put32(hd + 0, kHeaderSize);
  put32(hd + 4, w);
  // A positive height marks the rows as bottom-up, matching the flip in AVIStreamGetFrame.
  put32(hd + 8, h);
  put16(hd + 12, 1);
  put16(hd + 14, static_cast<uint16_t>(bitCount));
  put32(hd + 20, static_cast<uint32_t>(d->bitmap.size() - kHeaderSize));
  return d;
}

const uint8_t* AVIStreamGetFrame(PGETFRAME d, uint32_t frame) {
  // A failed seek returns before the bitmap is touched, so it still holds the frame copied last.
  if (!d || !d->stream->decoder.Seek(frame)) return nullptr;
  const vid::FrameDecoder& dec = d->stream->decoder;
  const uint32_t w = dec.width();
  const uint32_t h = dec.height();
  const size_t stride = row_bytes(w, d->bits);
  const uint8_t* src = dec.bgra().data();
  for (uint32_t r = 0; r < h; ++r) {
    // The picture's top row is the bitmap's last row.
    uint8_t* out = d->bitmap.data() + kHeaderSize + static_cast<size_t>(h - 1 - r) * stride;
    const uint8_t* s = src + static_cast<size_t>(r) * w * 4;
    for (uint32_t c = 0; c < w; ++c, s += 4) {
      if (d->bits == 32) {
        std::memcpy(out, s, 4);
        out += 4;
      } else if (d->bits == 24) {
        // Copies blue, green and red; s still advances by 4, which skips alpha.
        std::memcpy(out, s, 3);
        out += 3;
      } else {
        // Keeps the top 5 bits of each channel, with red highest: pure red (255) becomes 31 << 10
        // = 0x7C00. Bit 15 stays 0.
        const uint16_t px = static_cast<uint16_t>(((s[2] >> 3) << 10) | ((s[1] >> 3) << 5) | (s[0] >> 3));
        put16(out, px);
        out += 2;
      }
    }
  }
  return d->bitmap.data();
}

// Frees only the bitmap and its settings; the stream stays open for AVIStreamRelease.
void AVIStreamGetFrameClose(PGETFRAME d) { delete d; }

void AVIStreamRelease(PAVISTREAM stream) { delete stream; }

}  // namespace plat
