/*
 * Writes and reads the frames of the TCP stream and the datagrams. Building puts the payload
 * behind the head, compressed if CompressPayload manages it, fills in the head and transforms
 * everything but the TCP length, which a receiver must read first. Taking runs the other way:
 * take_frame judges one frame at the start of a buffer, and FrameReader keeps that buffer across
 * partial receives and moves the remaining bytes forward once a frame has been used.
 */
#include "net/frames/netframe.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace netframe {
namespace {

void put_le16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void put_le32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t get_le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t get_le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

// With the key 0x5B, 0x10 becomes ~0x6B = 0x94, and a second pass gives ~0xEF = 0x10 again.
void Scramble(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes[i] = transform_byte(bytes[i]);
}

void Unscramble(uint8_t* bytes, size_t count) { Scramble(bytes, count); }

int CompressPayload(const uint8_t* payload, uint8_t* dest, uint32_t* length, uint32_t capacity) {
  if (*length > kPlainPayloadLimit) {
    uLongf packed = capacity;
    if (compress(dest, &packed, payload, *length) == Z_OK) {
      *length = static_cast<uint32_t>(packed);
      return 1;
    }
  }
  if (*length > capacity) return -1;
  if (*length > 0) std::memmove(dest, payload, *length);
  return 0;
}

int BuildTCPFrame(const uint8_t* payload, uint8_t* frame, uint32_t* length, uint16_t type) {
  if (*length > kMaxTcpPayload) return 0;
  uint32_t wire = *length;
  // The payload is at most 1990 bytes here, so a plain copy fits and -1 cannot come back; only 0
  // and 1 remain.
  const int packed = CompressPayload(payload, frame + kFrameHeadSize, &wire, kMaxTcpPayload);
  std::memcpy(frame + 4, packed == 1 ? kMagicCompressed : kMagicPlain, 4);
  put_le16(frame + 8, type);
  const uint32_t l = kMinFrameLength + wire;
  Scramble(frame + kLengthFieldSize, l);
  put_le32(frame, l);
  *length = l + kLengthFieldSize;
  return 1;
}

int BuildUDPDatagram(const uint8_t* payload, uint8_t* out, uint32_t* length, uint16_t type) {
  if (*length > kMaxDatagramPayload) return 0;
  put_le16(out, type);
  if (*length > 0) std::memmove(out + kDatagramHeadSize, payload, *length);
  *length += kDatagramHeadSize;
  Scramble(out, *length);
  return 1;
}

FrameResult take_frame(uint8_t* buffer, size_t buffered, uint8_t* inflate, const FrameLimits& limits, Frame* out) {
  if (buffered < kLengthFieldSize) return FrameResult::kIncomplete;
  const uint32_t l = get_le32(buffer);
  // Tested before 4 is added, so a huge L cannot wrap the sum below. With a 2000-byte buffer L may
  // be 6 to 1996.
  if (l < kMinFrameLength || l > limits.bufferSize - kLengthFieldSize) return FrameResult::kBadLength;
  if (buffered < l + kLengthFieldSize) return FrameResult::kIncomplete;
  // Done only once the whole frame is there: a second pass over the same bytes would transform
  // them again.
  Unscramble(buffer + kLengthFieldSize, l);
  if (std::memcmp(buffer + 4, kMagicPlain, 3) != 0) return FrameResult::kNoHeader;
  out->type = get_le16(buffer + 8);
  out->zlibResult = Z_OK;
  out->size = l + kLengthFieldSize;
  const uint8_t* wire = buffer + kFrameHeadSize;
  const uint32_t wireLength = l - kMinFrameLength;
  switch (buffer[7]) {
    case 'D':
      out->payload = wire;
      out->payloadLength = wireLength;
      return FrameResult::kFrame;
    case 'Z': {
      uLongf expanded = limits.inflateSize;
      out->zlibResult = uncompress(inflate, &expanded, wire, wireLength);
      if (out->zlibResult != Z_OK) return FrameResult::kInflateFailed;
      out->payload = inflate;
      out->payloadLength = static_cast<uint32_t>(expanded);
      return FrameResult::kFrame;
    }
    default: return FrameResult::kBadMagic;
  }
}

bool take_datagram(uint8_t* bytes, size_t count, uint16_t* type, const uint8_t** payload, uint32_t* payloadLength) {
  if (count < kDatagramHeadSize) return false;
  Unscramble(bytes, count);
  *type = get_le16(bytes);
  *payload = bytes + kDatagramHeadSize;
  *payloadLength = static_cast<uint32_t>(count - kDatagramHeadSize);
  return true;
}

FrameReader::FrameReader(FrameLimits limits)
    : limits_(limits), buffer_(limits.bufferSize), inflate_(std::max<uint32_t>(limits.inflateSize, 1)) {}

// Runs at the next call rather than when the frame is returned, because a plain frame's payload
// points into buffer_ and the move overwrites it.
void FrameReader::drop_taken() {
  if (taken_ == 0) return;
  std::memmove(buffer_.data(), buffer_.data() + taken_, buffered_ - taken_);
  buffered_ -= taken_;
  taken_ = 0;
}

size_t FrameReader::feed(const uint8_t* data, size_t count) {
  if (error_ == FrameResult::kIncomplete) drop_taken();
  // With 1500 of 2000 bytes buffered, 800 offered bytes yield 500; the caller must offer the other
  // 300 again after taking frames out.
  const size_t n = std::min(count, buffer_.size() - buffered_);
  if (n > 0) std::memcpy(buffer_.data() + buffered_, data, n);
  buffered_ += n;
  return n;
}

FrameResult FrameReader::next(Frame* out) {
  // Errors stick because the stream has lost its frame boundary or the bytes are already
  // transformed back; looking again would turn them once more.
  if (error_ != FrameResult::kIncomplete) return error_;
  drop_taken();
  const FrameResult r = take_frame(buffer_.data(), buffered_, inflate_.data(), limits_, out);
  if (r == FrameResult::kFrame)
    taken_ = out->size;
  else if (r != FrameResult::kIncomplete)
    error_ = r;
  return r;
}

}  // namespace netframe
