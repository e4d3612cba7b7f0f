// The frames of the network game and the lobby: a TCP frame (length, magic, type, payload, the
// payload zlib-compressed when that helps), a datagram (type, payload), the self-inverse byte
// transform that covers both, and the parser that takes frames from received bytes. Depends on zlib
// only, so the lobby client and the stand-in server link it without the game.
//
// TCP frame, integers little-endian:
//   0  u32  L: the bytes after this field (6 + the payload's size on the wire)
//   4  4    magic "VLHD" (payload plain) or "VLHZ" (payload as zlib's compress wrote it)
//   8  u16  message type
//   10 L-6  payload
// Bytes 4 .. 4+L-1 are transformed; the length field is not. Datagram: u16 type, then the payload;
// every byte transformed, no length, no magic, no compression.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace netframe {

constexpr uint32_t MAX_TCP_SIZE = 2000;                             // a whole frame in the game's buffers
constexpr uint32_t kFrameHeadSize = 10;                             // length, magic and type
constexpr uint32_t kLengthFieldSize = 4;                            // the part of the head that is not transformed
constexpr uint32_t kMinFrameLength = 6;                             // L of a frame with an empty payload
constexpr uint32_t kMaxTcpPayload = MAX_TCP_SIZE - kFrameHeadSize;  // 1990 bytes on the wire
constexpr uint32_t kPlainPayloadLimit = 200;                        // payloads up to this size always go plain
constexpr uint32_t kMaxDatagramSize = 100;
constexpr uint32_t kDatagramHeadSize = 2;
constexpr uint32_t kMaxDatagramPayload = kMaxDatagramSize - kDatagramHeadSize;
constexpr char kMagicPlain[4] = {'V', 'L', 'H', 'D'};
constexpr char kMagicCompressed[4] = {'V', 'L', 'H', 'Z'};

// The transform's constant: one byte, the same for both directions, both ends and the lobby.
constexpr uint8_t kTransformKey = 0x5B;

// The head of a TCP frame as it lies in the buffer (the length field before the transform).
struct FrameHead {
  uint8_t length[4];
  char magic[4];
  uint8_t type[2];
};
static_assert(sizeof(FrameHead) == kFrameHeadSize);
static_assert(offsetof(FrameHead, magic) == 4);
static_assert(offsetof(FrameHead, type) == 8);

// One byte through the transform: the complement of (b + key) modulo 256. Applied twice it gives b.
constexpr uint8_t transform_byte(uint8_t b, uint8_t key = kTransformKey) {
  return static_cast<uint8_t>(~static_cast<uint8_t>(b + key));
}
// The transform in place; both are the same operation.
void Scramble(uint8_t* bytes, size_t count);
void Unscramble(uint8_t* bytes, size_t count);

// A payload of more than 200 bytes goes to `dest` compressed when zlib's output fits `capacity`:
// 1 and *length := the compressed size. Otherwise the payload is copied plain: 0, *length unchanged.
// -1 (nothing written) when a plain copy would not fit either.
int CompressPayload(const uint8_t* payload, uint8_t* dest, uint32_t* length, uint32_t capacity);
// Fills `frame` (MAX_TCP_SIZE bytes) with the payload of *length bytes: 1 and *length := the frame's
// size (L + 4). 0 (nothing written) for a payload above 1990 bytes, which no frame can hold.
int BuildTCPFrame(const uint8_t* payload, uint8_t* frame, uint32_t* length, uint16_t type);
// Fills `out` (kMaxDatagramSize bytes) with the datagram: 1 and *length grows by 2. 0 (nothing
// written) for a payload above 98 bytes.
int BuildUDPDatagram(const uint8_t* payload, uint8_t* out, uint32_t* length, uint16_t type);

// Taking frames from received bytes.
enum class FrameResult {
  kIncomplete,     // fewer bytes than the frame's head or the whole frame: wait for more
  kFrame,          // a whole frame passed every test
  kBadLength,      // L below 6 or above what the buffer holds: no frame can follow
  kNoHeader,       // the magic does not begin with "VLH"
  kBadMagic,       // the fourth magic byte is neither 'D' nor 'Z'
  kInflateFailed,  // zlib refused the compressed payload (its result in Frame::zlibResult)
};

// The limits of one receiver: its buffer's size (a frame of 4 + L bytes must fit) and the size of
// its inflate buffer.
struct FrameLimits {
  uint32_t bufferSize = MAX_TCP_SIZE;
  uint32_t inflateSize = MAX_TCP_SIZE;
};

struct Frame {
  uint16_t type = 0;
  const uint8_t* payload = nullptr;  // into the receive buffer or the inflate buffer
  uint32_t payloadLength = 0;
  uint32_t size = 0;  // the frame's bytes in the receive buffer (L + 4)
  int zlibResult = 0;
};

// Looks at the frame at the start of `buffer`, which holds `buffered` bytes. A complete frame is
// transformed back in place and tested; a compressed payload is inflated into `inflate`
// (limits.inflateSize bytes). Nothing is read past `buffered`.
FrameResult take_frame(uint8_t* buffer, size_t buffered, uint8_t* inflate, const FrameLimits& limits, Frame* out);

// Turns a received datagram back in place: true with its type and payload, false for one shorter
// than its type.
bool take_datagram(uint8_t* bytes, size_t count, uint16_t* type, const uint8_t** payload, uint32_t* payloadLength);

// A parser for a byte stream that arrives in pieces: feed it what was received and take the frames
// out as they complete. A frame stays valid until the next call of next() or feed().
class FrameReader {
 public:
  explicit FrameReader(FrameLimits limits = {});
  // Takes as many of the bytes as fit behind those buffered; returns how many it took. Once the
  // frames that complete are taken out, the rest fits.
  size_t feed(const uint8_t* data, size_t count);
  // The next whole frame, or why there is none. After an error the reader stays in it.
  FrameResult next(Frame* out);
  size_t buffered() const { return buffered_; }

 private:
  void drop_taken();

  FrameLimits limits_;
  std::vector<uint8_t> buffer_, inflate_;
  size_t buffered_ = 0;
  size_t taken_ = 0;  // the size of the frame last returned, still at the buffer's start
  FrameResult error_ = FrameResult::kIncomplete;
};

}  // namespace netframe
